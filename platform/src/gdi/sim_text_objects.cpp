// xjsim::TextObject: a host's or test's hold on a string object and its font object.
#include "gdi/gdi_internal.h"

namespace xjsim {

TextObject::TextObject(const TextObjectFields& fields) {
  xj::gdi::CreateTextObjects(fields, string_, font_);
}

TextObject::~TextObject() { xj::gdi::DestroyTextObjects(string_, font_); }

}  // namespace xjsim
