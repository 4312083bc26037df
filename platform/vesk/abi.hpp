#pragma once
// The generation of the libraries' binary layout. Every installed namespace opens it inline
// (`namespace vesk::args::inline VESK_ABI {`), so it is part of every symbol's name while
// programs keep writing `vesk::args::Arg`: a program compiled against headers of one layout and
// linked with libraries of another fails to link instead of crashing. It changes with any change
// to the layout of a public type (`tests/layout/abi_test.cpp` records them).
#define VESK_ABI v2
