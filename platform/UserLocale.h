#pragma once
// The user's regional settings, read once from the system locale; tests pin them.
#include <QChar>
#include <QString>

namespace platform::UserLocale {

QChar decimalSeparator();
QString shortDateFormat();   // e.g. "dd.MM.yyyy"
QString longTimeFormat();    // e.g. "HH:mm:ss", no time zone

// Tests: pin the separator (and formats) until reset() is called.
void setForTests(QChar decimalSeparator, const QString &shortDate = QStringLiteral("dd.MM.yyyy"),
                 const QString &longTime = QStringLiteral("HH:mm:ss"));
void reset();

} // namespace platform::UserLocale
