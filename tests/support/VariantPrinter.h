#pragma once
// How GoogleTest shows a platform::Variant in a failure message: its kind, and
// its value where it has one (texts quoted, so that blanks are seen).
#include "platform/Variant.h"

#include <ostream>

namespace platform {
inline void PrintTo(const Variant &v, std::ostream *os)
{
    switch (v.kind()) {
    case Variant::Kind::Empty: *os << "Empty"; break;
    case Variant::Kind::Null: *os << "Null"; break;
    case Variant::Kind::Text: *os << '"' << v.text().toStdString() << '"'; break;
    case Variant::Kind::Number: *os << v.number(); break;
    }
}
} // namespace platform
