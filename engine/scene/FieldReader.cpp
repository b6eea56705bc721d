/*
 * Turns JSON values into typed field values and handler arguments, or into a text saying what was
 * wanted and what was found. A field goes through value, which checks a string against its
 * choices, and then read, which switches on the kind. Arguments take their own path but share
 * asInt and asFloat, so both follow the same number ranges. Kinds that refer to other objects are
 * refused here.
 */
#include "engine/scene/FieldReader.h"

#include <cmath>
#include <limits>
#include <optional>

namespace sky {

namespace {

using json = ContentJson;

std::string wants(const std::string& what, const json& got) { return "wants " + what + ", got " + FieldReader::describe(got); }

std::optional<std::int32_t> asInt(const json& j) {
  // Unsigned comes first because is_number_integer is true for unsigned values too, and one above
  // the signed 64-bit range would turn negative: 18446744073709551615 would read as -1. A number
  // written 3.0 is a float to the library and is refused.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return static_cast<std::int32_t>(v);
    return std::nullopt;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(v);
  }
  return std::nullopt;
}

std::optional<float> asFloat(const json& j) {
  if (!j.is_number()) return std::nullopt;
  const double v = j.get<double>();
  // The range is checked as a double, since converting a value beyond float's range, such as 1e39,
  // is undefined. Whole numbers are accepted, and extra digits are rounded away.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

// Why j cannot be a float field's value: not a number, or a number no float holds.
std::string notAFloat(const json& j) {
  // A number that gets here has already failed asFloat, so only its range can be wrong.
  if (j.is_number())
    return FieldReader::describe(j) + " is out of range (a value lies within -3.4e38 to 3.4e38)";
  return wants("a number", j);
}

// [x, y, ...] of exactly N numbers, or why not: the shape, or the entry that is not one.
template <int N>
FieldReader::Result<FieldValue> asVector(const json& j, const char* shape) {
  if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) return wants(shape, j);
  glm::vec<N, float> out{};
  for (int i = 0; i < N; ++i) {
    const json& e = j[static_cast<std::size_t>(i)];
    auto f = asFloat(e);
    // For [1, "a", 3] this reads: wants [x, y, z], and entry 1 wants a number, got string "a".
    if (!f) return "wants " + std::string(shape) + ", and entry " + std::to_string(i) + " " + notAFloat(e);
    out[i] = *f;
  }
  return FieldValue(out);
}

std::string choiceList(const std::vector<std::string>& choices) {
  std::string out;
  for (const auto& c : choices) out += (out.empty() ? "\"" : ", \"") + c + "\"";
  return out;
}

}  // namespace

// A new kind of reference must be added here, or the default reports it as a plain value.
bool FieldReader::isReference(FieldKind kind) {
  switch (kind) {
    case FieldKind::Object:
    case FieldKind::ObjectList:
    case FieldKind::Component:
    case FieldKind::ComponentList:
    case FieldKind::Template:
    case FieldKind::TemplateList:
    case FieldKind::BindingList: return true;
    default: return false;
  }
}

std::string FieldReader::describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case json::value_t::string: {
      std::string s = j.get<std::string>();
      // Keeps a long text from swamping the message: 41 bytes become the first 40 and three dots.
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "string \"" + s + "\"";
    }
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "number " + j.dump();
    case json::value_t::array: return "array of " + std::to_string(j.size());
    case json::value_t::object: return "object";
    default: return j.type_name();
  }
}

FieldReader::Result<FieldValue> FieldReader::value(const FieldDesc& field, const json& j) {
  // The match is exact, case included. A value that is not a string skips this and gets read's
  // "wants a string" message instead.
  if (field.kind == FieldKind::String && !field.choices.empty() && j.is_string()) {
    const auto s = j.get<std::string>();
    for (const auto& c : field.choices)
      if (c == s) return FieldValue(s);
    return wants("one of " + choiceList(field.choices), j);
  }
  return read(field.kind, j);
}

FieldReader::Result<FieldValue> FieldReader::read(FieldKind kind, const json& j) {
  switch (kind) {
    case FieldKind::Bool:
      if (j.is_boolean()) return FieldValue(j.get<bool>());
      return wants("true or false", j);
    case FieldKind::Int:
      // This tests whether a value was read, not the value itself, so 0 is accepted.
      if (auto v = asInt(j)) return FieldValue(*v);
      return wants("a whole number that fits 32 bits", j);
    case FieldKind::Float:
      if (auto v = asFloat(j)) return FieldValue(*v);
      return notAFloat(j);
    case FieldKind::String:
      if (j.is_string()) return FieldValue(j.get<std::string>());
      return wants("a string", j);
    case FieldKind::Vec2: return asVector<2>(j, "[x, y]");
    case FieldKind::Vec3: return asVector<3>(j, "[x, y, z]");
    case FieldKind::Vec4: return asVector<4>(j, "[x, y, z, w]");
    case FieldKind::StringList: {
      if (!j.is_array()) return wants("a list of strings", j);
      std::vector<std::string> out;
      for (const auto& e : j) {
        // Earlier entries have all been pushed, so out.size() is the index of the failing one. One
        // bad entry refuses the whole list; an empty array gives an empty list.
        if (!e.is_string()) return "entry " + std::to_string(out.size()) + " " + wants("a string", e);
        out.push_back(e.get<std::string>());
      }
      return FieldValue(std::move(out));
    }
    case FieldKind::FloatList: {
      if (!j.is_array()) return wants("a list of numbers", j);
      std::vector<float> out;
      for (const auto& e : j) {
        auto f = asFloat(e);
        if (!f) return "entry " + std::to_string(out.size()) + " " + notAFloat(e);
        out.push_back(*f);
      }
      return FieldValue(std::move(out));
    }
    case FieldKind::IntList: {
      if (!j.is_array()) return wants("a list of whole numbers", j);
      std::vector<std::int32_t> out;
      for (const auto& e : j) {
        auto v = asInt(e);
        if (!v) return "entry " + std::to_string(out.size()) + " " + wants("a whole number that fits 32 bits", e);
        out.push_back(*v);
      }
      return FieldValue(std::move(out));
    }
    // Reference kinds end here: they can't be read from the JSON value alone.
    default: return std::string("is a ") + fieldKindName(kind) + " and is resolved with the tree";
  }
}

// A null pointer means no argument was given, while a JSON null counts as one: a handler that
// takes none refuses it, and one that takes a string reports "got null".
FieldReader::Result<HandlerArg> FieldReader::argument(const HandlerDesc& handler, const json* j) {
  if (handler.arg == ArgKind::None) {
    if (j) return "handler \"" + handler.name + "\" takes no argument, got " + describe(*j);
    return HandlerArg{};
  }
  const std::string what = std::string("handler \"") + handler.name + "\" takes " + argKindName(handler.arg);
  if (!j) return what + ", and no \"arg\" is given";
  switch (handler.arg) {
    case ArgKind::Bool:
      if (j->is_boolean()) return HandlerArg(j->get<bool>());
      break;
    case ArgKind::Int:
      if (auto v = asInt(*j)) return HandlerArg(*v);
      break;
    case ArgKind::Float:
      if (auto v = asFloat(*j)) return HandlerArg(*v);
      break;
    case ArgKind::String:
      if (j->is_string()) return HandlerArg(j->get<std::string>());
      break;
    case ArgKind::None: break;
  }
  // Each failed type or range check breaks out of the switch to this shared message; 2.5 for an
  // Int handler ends in "got number 2.5".
  return what + ", got " + describe(*j);
}

}  // namespace sky
