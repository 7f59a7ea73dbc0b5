// _quenBarcode, the dual interface of the class quenBarcode, as a host that loaded the library
// itself calls it: the base object interface's three slots, the four late-bound slots, then the
// five methods in call-table order. The direct methods take their by-reference parameters as
// pointers to the caller's own variables (zWithCheckSum may be null: False); each returns a
// Status, sets *result to Empty on success and, when a method raises an error, returns
// status::kException with the error in *exception (when not null).
#pragma once

#include <cstdint>
#include <string>

#include "halvorin/export.h"
#include "halvorin/runtime/component_object.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::component {

class _quenBarcode : public runtime::Automation {
 public:
  virtual runtime::Status Code128(runtime::ObjectRef* zObj, double* zBarH, std::u16string* BarText,
                                  bool HasCaption, runtime::Variant* result,
                                  runtime::ExceptionInfo* exception) noexcept = 0;
  virtual runtime::Status Code39(runtime::ObjectRef* zObj, double* zBarH, std::u16string* BarText,
                                 bool* zWithCheckSum, bool HasCaption, runtime::Variant* result,
                                 runtime::ExceptionInfo* exception) noexcept = 0;
  virtual runtime::Status EAN13(runtime::ObjectRef* zObj, std::int16_t* zBarH,
                                std::u16string* BarText, bool HasCaption, runtime::Variant* result,
                                runtime::ExceptionInfo* exception) noexcept = 0;
  virtual runtime::Status EAN8(runtime::ObjectRef* zObj, std::int16_t* zBarH,
                               std::u16string* BarText, bool HasCaption, runtime::Variant* result,
                               runtime::ExceptionInfo* exception) noexcept = 0;
  virtual runtime::Status pdf417(runtime::ObjectRef* zObj, std::u16string* BarText,
                                 runtime::Variant* result,
                                 runtime::ExceptionInfo* exception) noexcept = 0;

 protected:
  ~_quenBarcode() = default;
};

}  // namespace halvorin::component
HALVORIN_PUBLIC_END
