/*
 * Resolves a layout number to its report design and, from that design, works out where a control
 * should stand on the printed page, so expected positions follow the design's own section heights.
 * The place and text lookups share one origin, kLeft across and sectionTop down.
 */
#include "SheetLayouts.h"

#include "printing/Rapoarte.h"
#include "printing/Tipariri.h"

#include <gtest/gtest.h>

namespace printtest {

const platform::ReportLayout &designOf(int mod)
{
    return Raport(QStringLiteral("Rep_DVV_pag_restul_Mod_%1").arg(mod)).layout();
}

double sectionTop(int mod, const QString &section)
{
    const platform::ReportLayout &l = designOf(mod);
    const auto *header = l.findSection(platform::ReportSectionKind::PageHeader);
    // Twips from the paper's top; a layout without a page header starts its band right at the
    // margin. With a header of 300 and a Detail of 1000, the band starts at 867 and the report
    // footer at 1867.
    const double detail = 567 + (header ? header->height : 0);
    const auto *s = l.findSection(section);
    if (!s) {
        // ASSERT_ macros need a void function, so a missing section is recorded as a failure and
        // the caller carries on with 0.
        ADD_FAILURE() << "no section " << section.toStdString();
        return 0;
    }
    switch (s->kind) {
    case platform::ReportSectionKind::PageHeader: return 567;
    case platform::ReportSectionKind::ReportFooter:
        return detail + l.findSection(platform::ReportSectionKind::Detail)->height;
    default: return detail;
    }
}

Place placeIn(int mod, const QString &control, const QString &section)
{
    return placeOf(designOf(mod), section, control, kLeft, sectionTop(mod, section));
}

QString shownText(int mod, const Printed &p, int page, const QString &control, const QString &section)
{
    return textOf(designOf(mod), p, page, section, control, kLeft, sectionTop(mod, section));
}

Printed printSheets(int mod, DvvFolder &dvv, const QString &name)
{
    // Without a name, two prints of one layout ask for the same PDF name, so a test comparing them
    // should name each.
    return printToPdf(dvv, Procedura_Pagini_Restul(QString::number(mod)),
                      name.isEmpty() ? QStringLiteral("mod%1").arg(mod) : name);
}

} // namespace printtest
