/*
 * Emits the two instantiations that the header's extern template declarations rely on.
 */
#include <vesk/args/field_type.hpp>

namespace vesk::args::inline VESK_ABI {

template struct FieldType<std::optional<std::string>>;
template struct FieldType<std::vector<std::string>>;

}  // namespace vesk::args::inline VESK_ABI
