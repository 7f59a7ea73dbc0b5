#include "runtime/recording_object.h"

#include <charconv>
#include <cstdio>

#include "halvorin/runtime/text.h"

namespace halvorin::runtime {
namespace {

void appendJsonString(std::string& out, std::string_view utf8) {
  out.push_back('"');
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", u);
          out += buf;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

template <typename T>
void appendNumber(std::string& out, T value) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
}

void appendVariant(std::string& out, const Variant& v) {
  out += R"({"type":)";
  appendJsonString(out, typeName(v.type()));
  switch (v.type()) {
    case VarType::Integer:
      out += R"(,"value":)";
      appendNumber(out, v.as<std::int16_t>());
      break;
    case VarType::Long:
      out += R"(,"value":)";
      appendNumber(out, v.as<std::int32_t>());
      break;
    case VarType::Single:
      out += R"(,"value":)";
      appendNumber(out, v.as<float>());
      break;
    case VarType::Double:
      out += R"(,"value":)";
      appendNumber(out, v.as<double>());
      break;
    case VarType::String:
      out += R"(,"value":)";
      appendJsonString(out, toUtf8(v.as<std::u16string>()));
      break;
    case VarType::Boolean:
      out += v.as<bool>() ? R"(,"value":true)" : R"(,"value":false)";
      break;
    case VarType::Object:
      // Objects are not serialised; the value says whether there was one.
      out += v.as<ObjectRef>() ? R"(,"value":"object")" : R"(,"value":null)";
      break;
    case VarType::Empty:
    case VarType::Null:
    case VarType::Missing:
    case VarType::ByRef:  // never recorded: the value it refers to is
      break;
  }
  out.push_back('}');
}

}  // namespace

RecordingObject::RecordingObject(ObjectRef inner, std::string label, Listener listener)
    : inner_(std::move(inner)), label_(std::move(label)), listener_(std::move(listener)) {}

DispId RecordingObject::memberId(std::u16string_view name) {
  const DispId id = inner_->memberId(name);
  names_.try_emplace(id, name);
  return id;
}

Variant RecordingObject::invoke(DispId id, Invoke kind, std::span<Variant> args) {
  // By-reference arguments are recorded as the values they refer to: the record outlives them.
  Operation op{label_, kind, {}, {}, std::nullopt};
  op.args.reserve(args.size());
  for (const Variant& a : args) op.args.push_back(a.target());
  if (const auto it = names_.find(id); it != names_.end()) op.member = it->second;
  try {
    Variant result = inner_->invoke(id, kind, args);
    if ((kind == Invoke::Get || kind == Invoke::Call) && result.type() != VarType::Empty) {
      op.result = result;
    }
    listener_(op);
    return result;
  } catch (...) {
    listener_(op);  // a failing operation is still one the caller made
    throw;
  }
}

std::string toJsonLine(const Operation& op) {
  std::string out = R"({"object":)";
  appendJsonString(out, op.object);
  out += R"(,"op":)";
  appendJsonString(out, invokeName(op.kind));
  out += R"(,"member":)";
  appendJsonString(out, toUtf8(op.member));
  out += R"(,"args":[)";
  for (std::size_t i = 0; i < op.args.size(); ++i) {
    if (i) out.push_back(',');
    appendVariant(out, op.args[i]);
  }
  out.push_back(']');
  if (op.result) {
    out += R"(,"result":)";
    appendVariant(out, *op.result);
  }
  out.push_back('}');
  return out;
}

}  // namespace halvorin::runtime
