#!/usr/bin/perl
# Reads a TAP report as prove does, through TAP::Parser, and prints what it found: the version,
# a line per test (its YAML block's keys indented under it), the plan, anything it could not
# read, and the verdict. Comments are left out (they hold times).
#   tap_read.pl file PATH               a report kept in a file
#   tap_read.pl exec PROGRAM ARGS...    a program's standard output, its exit status counted
use strict;
use warnings;
use TAP::Parser;

# Bytes as they are, but for quotes, backslashes and control characters, which are spelled out.
sub quoted {
    my ($text) = @_;
    return 'null' unless defined $text;
    $text =~ s/\\/\\\\/g;
    $text =~ s/"/\\"/g;
    $text =~ s/\n/\\n/g;
    $text =~ s/\r/\\r/g;
    $text =~ s/([\x00-\x1f\x7f])/sprintf('\\x%02x', ord $1)/ge;
    return "\"$text\"";
}

my ( $mode, @rest ) = @ARGV;
my $parser;
if ( $mode eq 'file' ) {
    open my $in, '<:raw', $rest[0] or die "cannot read $rest[0]: $!";
    my $tap = do { local $/; <$in> };
    $parser = TAP::Parser->new( { tap => $tap } );
}
elsif ( $mode eq 'exec' ) {
    $parser = TAP::Parser->new( { exec => \@rest, merge => 0 } );
}
else {
    die "usage: tap_read.pl file PATH | exec PROGRAM ARGS...\n";
}

while ( my $result = $parser->next ) {
    if ( $result->is_version ) {
        print 'version ', $result->version, "\n";
    }
    elsif ( $result->is_test ) {
        print $result->is_actual_ok ? 'ok ' : 'not ok ', $result->number, ' ',
          quoted( $result->description );
        print ' skip ', quoted( $result->explanation ) if $result->has_skip;
        print ' todo ', quoted( $result->explanation ) if $result->has_todo;
        print "\n";
    }
    elsif ( $result->is_yaml ) {
        my $data = $result->data;
        print "  $_=", quoted( $data->{$_} ), "\n" for sort keys %$data;
    }
    elsif ( $result->is_plan ) {
        print 'plan ', $result->plan, "\n";
    }
    elsif ( $result->is_unknown ) {
        print 'unknown ', quoted( $result->as_string ), "\n";
    }
}
printf "tests=%d passed=%d failed=%d skipped=%d\n", scalar( $parser->tests_run ),
  scalar( $parser->passed ), scalar( $parser->failed ), scalar( $parser->skipped );
print 'parse errors: ', join( '; ', $parser->parse_errors ), "\n" if $parser->parse_errors;
print 'exit=', $parser->exit, "\n" if $mode eq 'exec';
print $parser->has_problems ? "FAIL\n" : "PASS\n";
