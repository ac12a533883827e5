#include "platform/UserLocale.h"

#include <QLocale>

#include <optional>

namespace platform::UserLocale {

namespace {

struct Settings {
    QChar decimalSeparator;
    QString shortDate;
    QString longTime;
};

std::optional<Settings> g_pinned;

// The long time format without its time-zone part: the platform's setting
// has none, and a "t" would print a zone name into the log and the forms.
QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out += c;
    }
    return out.simplified();
}

const Settings &systemSettings()
{
    static const Settings s = [] {
        const QLocale locale = QLocale::system();
        Settings out;
        const QString point = locale.decimalPoint();
        out.decimalSeparator = point.isEmpty() ? QLatin1Char('.') : point.front();
        out.shortDate = locale.dateFormat(QLocale::ShortFormat);
        out.longTime = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
        return out;
    }();
    return s;
}

const Settings &current() { return g_pinned ? *g_pinned : systemSettings(); }

} // namespace

QChar decimalSeparator() { return current().decimalSeparator; }
QString shortDateFormat() { return current().shortDate; }
QString longTimeFormat() { return current().longTime; }

void setForTests(QChar decimalSeparator, const QString &shortDate, const QString &longTime)
{
    g_pinned = Settings{decimalSeparator, shortDate, longTime};
}

void reset() { g_pinned.reset(); }

} // namespace platform::UserLocale
