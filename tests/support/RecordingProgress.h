#pragma once
// Records the steps a long run reports instead of showing them in a window.
#include "common/Progres.h"

#include <QString>

#include <ostream>
#include <vector>

namespace testsupport {

struct Pas {
    QString text;
    double percent;
    bool operator==(const Pas &) const = default;
};

inline void PrintTo(const Pas &p, std::ostream *os)
{
    *os << p.text.toStdString() << " @" << p.percent;
}

class Inregistrare : public sad_import::Progres {
public:
    void Pas(const QString &text, double percent) override { pasi.push_back({text, percent}); }
    std::vector<testsupport::Pas> pasi;
};

} // namespace testsupport
