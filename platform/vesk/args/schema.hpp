#pragma once
// Schemas: a record's command, its settings and its rows (`record<T>(name)...fields(...)`). What
// follows from a schema (its declaration, conversion, rendering) reads it in its own header.

#include <cstddef>
#include <string_view>
#include <type_traits>

#include <vesk/abi.hpp>
#include <vesk/args/detail/name.hpp>
#include <vesk/args/detail/row_list.hpp>

namespace vesk::args::inline VESK_ABI {

/// A record's command: its settings and its rows, in the order of the record's members.
template <class Record, class... Rows>
class Schema {
  template <class F>
  constexpr Schema with(F f) const {
    Schema copy = *this;
    f(copy);
    return copy;
  }

 public:
  using record_type = Record;
  static constexpr std::size_t row_count = sizeof...(Rows);

  constexpr Schema(std::string_view name,
                   detail::RowList<Rows...> rows = detail::RowList<Rows...>())
      : name_(name), display_name_(detail::upper_camel(name)), rows_(rows) {}

  [[nodiscard]] constexpr Schema about(std::string_view text) const {
    return with([&](Schema& s) { s.about_ = text; });
  }
  /// Another name that selects the command; never shown in help.
  [[nodiscard]] constexpr Schema alias(std::string_view name) const {
    return with([&](Schema& s) { s.alias_ = name; });
  }
  /// Left out of help; parses like any other command.
  [[nodiscard]] constexpr Schema hidden() const {
    return with([](Schema& s) { s.hidden_ = true; });
  }
  /// Adds `-V`/`--version` to this command.
  [[nodiscard]] constexpr Schema version(std::string_view text) const {
    return with([&](Schema& s) { s.version_ = text; });
  }
  /// With nothing after the command, the parse ends with its help.
  [[nodiscard]] constexpr Schema arg_required_else_help() const {
    return with([](Schema& s) { s.else_help_ = true; });
  }
  /// The record's name in renderings and of its group; by default the command's name in
  /// upper camel case.
  [[nodiscard]] constexpr Schema display_name(std::string_view name) const {
    return with([&](Schema& s) {
      s.display_name_ = {};
      for (char c : name) s.display_name_.push(c);
    });
  }
  /// The rows, one per member of the record, in member order.
  template <class... Fields>
  [[nodiscard]] constexpr Schema<Record, Fields...> fields(Fields... rows) const {
    static_assert((std::is_same_v<typename Fields::record_type, Record> && ...),
                  "every row binds a member of this record");
    Schema<Record, Fields...> out(name_, detail::RowList<Fields...>(rows...));
    out.about_ = about_;
    out.alias_ = alias_;
    out.version_ = version_;
    out.hidden_ = hidden_;
    out.else_help_ = else_help_;
    out.display_name_ = display_name_;
    return out;
  }

  constexpr std::string_view name() const noexcept { return name_; }
  constexpr std::string_view about_text() const noexcept { return about_; }
  constexpr std::string_view alias_name() const noexcept { return alias_; }
  constexpr std::string_view version_text() const noexcept { return version_; }
  constexpr bool is_hidden() const noexcept { return hidden_; }
  constexpr bool is_arg_required_else_help() const noexcept { return else_help_; }
  /// A view into the schema itself: ask the schema in static storage.
  constexpr std::string_view display_name() const noexcept { return display_name_.view(); }
  constexpr const detail::RowList<Rows...>& rows() const noexcept { return rows_; }

 private:
  template <class, class...>
  friend class Schema;

  std::string_view name_;
  std::string_view about_;
  std::string_view alias_;
  std::string_view version_;
  bool hidden_ = false;
  bool else_help_ = false;
  detail::Name display_name_;
  detail::RowList<Rows...> rows_;
};

/// The schema of `Record`'s command, named `name`; add rows with `fields`.
template <class Record>
constexpr Schema<Record> record(std::string_view name) {
  return Schema<Record>(name);
}

}  // namespace vesk::args::inline VESK_ABI
