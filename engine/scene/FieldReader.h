#pragma once
// Turns what a content file gives for a field or a handler argument into the value the
// component's description asks for, or says what is wrong ("wants an integer, got number 1.5").
// References (objects, components, templates, bindings) need the whole tree and are resolved by
// TreeBuilder; this reads the plain values.
#include <string>
#include <variant>

#include "engine/core/ComponentType.h"
#include "engine/scene/ContentJson.h"

namespace sky {

class FieldReader {
 public:
  template <class T>
  using Result = std::variant<T, std::string>;  // the value, or what is wrong with it

  static bool isReference(FieldKind kind);
  // A plain value of that kind (not a reference).
  static Result<FieldValue> read(FieldKind kind, const ContentJson& json);
  // The same for a described field, with its choices checked.
  static Result<FieldValue> value(const FieldDesc& field, const ContentJson& json);
  // json is null when the content gives no argument.
  static Result<HandlerArg> argument(const HandlerDesc& handler, const ContentJson* json);
  // "string \"abc\"", "number 1.5", "array of 2": for messages.
  static std::string describe(const ContentJson& json);
};

}  // namespace sky
