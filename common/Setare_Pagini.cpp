/*
 * Carries the eight margins from System\pagini.ini into the globals, and from parameters back into
 * the file. Reading goes by line position alone: the headings and the names before " = " are not
 * checked. Text_Margini_DVV and the line numbers in Citeste_Margini_DVV must therefore describe
 * the same layout.
 */
#include "common/Setare_Pagini.h"

#include "common/Eroare.h"
#include "common/Globale.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/Variant.h"

#include <QFileInfo>

#include <limits>

namespace {

constexpr int MaxLines = 60;

const QString &dashes()
{
    static const QString line(37, QLatin1Char('-'));
    return line;
}

// lineNumber counts from 1. The separator is three characters long, hence at + 3: "sus = 567"
// gives at = 3 and the text "567", while "sus=567" has no match and throws.
std::int32_t marginOf(const QStringList &lines, int lineNumber)
{
    // A missing line is as good as an empty one: no number.
    const QString line = lineNumber <= lines.size() ? lines.at(lineNumber - 1) : QString();
    const qsizetype at = line.indexOf(QStringLiteral(" = "));
    if (at < 0)
        throw Eroare::nepotrivireTip();
    const std::optional<double> number = platform::regionalNumber(line.mid(at + 3));
    if (!number)
        throw Eroare::nepotrivireTip();
    // Half goes to even: 566.5 gives 566 and 567.5 gives 568.
    return static_cast<std::int32_t>(
        Intreg_In_Domeniu(*number, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

QString Cale_Margini_DVV()
{
    return platform::ProgramFolder::file(QStringLiteral("System\\pagini.ini"));
}

QString Cale_Margini_DVV_Implicite()
{
    return platform::ProgramFolder::file(QStringLiteral("System\\default_pagini.ini"));
}

void Citeste_Margini_DVV()
{
    const QString path = Cale_Margini_DVV();
    // Tested apart from the read, so that a missing file gets its own error, 53, and not the 75 of
    // an unreadable one.
    if (!QFileInfo::exists(path))
        throw Eroare::fisierNegasit(path);
    QStringList lines;
    QString reason;
    if (!platform::TextFile::readSmallLines(path, platform::TextFile::SmallFileMaxBytes, lines, &reason))
        throw Eroare(75, reason);
    // The whole file is read and checked for length before any margin moves:
    // it has always been read into 60 places, and a 61st line is out of them.
    if (lines.size() > MaxLines)
        throw Eroare(9, QStringLiteral("Fisierul marginilor %1 are mai mult de %2 de linii.")
                            .arg(platform::displayPath(path), QString::number(MaxLines)));

    std::int32_t *const targets[] = {&PSus, &PJos, &PStinga, &PDreapta, &CSus, &CJos, &CStinga, &CDreapta};
    const int lineNumbers[] = {4, 5, 6, 7, 13, 14, 15, 16};
    for (int i = 0; i < 8; ++i)
        *targets[i] = marginOf(lines, lineNumbers[i]);
}

QString Text_Margini_DVV(std::int32_t pSus, std::int32_t pJos, std::int32_t pStinga, std::int32_t pDreapta,
                         std::int32_t cSus, std::int32_t cJos, std::int32_t cStinga, std::int32_t cDreapta)
{
    const QStringList lines = {
        dashes(),
        QStringLiteral("*** Setari Pagina Primara ***"),
        dashes(),
        QStringLiteral("sus = ") + QString::number(pSus),
        QStringLiteral("jos = ") + QString::number(pJos),
        QStringLiteral("stinga = ") + QString::number(pStinga),
        QStringLiteral("dreapta = ") + QString::number(pDreapta),
        dashes(),
        QString(),
        dashes(),
        QStringLiteral("*** Setari Pagini Complementare ***"),
        dashes(),
        QStringLiteral("sus = ") + QString::number(cSus),
        QStringLiteral("jos = ") + QString::number(cJos),
        QStringLiteral("stinga = ") + QString::number(cStinga),
        QStringLiteral("dreapta = ") + QString::number(cDreapta),
        dashes(),
    };
    return QString::fromUtf8(platform::TextFile::encodeLines(lines, platform::TextFile::LineEnd::CrLf, true));
}

void Scrie_Margini_DVV(std::int32_t pSus, std::int32_t pJos, std::int32_t pStinga, std::int32_t pDreapta,
                       std::int32_t cSus, std::int32_t cJos, std::int32_t cStinga, std::int32_t cDreapta)
{
    const QString path = Cale_Margini_DVV();
    QString reason;
    // Written whole through a temporary file: a full disk or a lost network
    // drive leaves the old margins, never half a file.
    if (!platform::TextFile::writeText(path, Text_Margini_DVV(pSus, pJos, pStinga, pDreapta, cSus, cJos, cStinga, cDreapta),
                                       &reason))
        throw Eroare(75, reason);
}
