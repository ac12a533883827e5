// The whole SAD import, file bytes in, date.mdb out. Whatever the bytes, the
// import either writes a DVV that holds together or leaves the one before it
// exactly as it was; it never crashes.
// fuzz-seconds: 60
#include "platform/Database.h"
#include "platform/UserLocale.h"
#include "sad_import/SadText.h"
#include "sad_import/Scrie_Tabele_2010.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct State {
    std::unique_ptr<QTemporaryDir> dir;
    platform::Connection db;
    QByteArray template4;
};

State *g = nullptr;

[[noreturn]] void fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "fuzz_import: %s %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

// Every value of the three tables, in key order, as one text.
QByteArray picture(platform::Connection &db)
{
    QByteArray out;
    for (const char *table : {"Pag_1", "Articole_3", "pozitii_text"}) {
        platform::Statement st = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)));
        out += table;
        while (st.step()) {
            out += '\n';
            for (int c = 0; c < st.columnCount(); ++c) {
                const platform::Variant v = st.value(c);
                out += char('0' + int(v.kind()));
                out += v.isNumber() ? QByteArray::number(v.number(), 'g', 17) : v.text().toUtf8();
                out += '\x1f';
            }
        }
        out += '\n';
    }
    return out;
}

double number(const platform::Variant &v) { return v.isNumber() ? v.number() : -1; }

// A DVV as the import writes it: one first page, one sheet per three
// articles in order, the counts agreeing.
void checkWritten(platform::Connection &db, const sad_import::Rezultat_Import &r, const QString &fileName)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Pag_1")).number() != 1)
        fail("Pag_1 does not hold one row");
    const double articole = number(db.scalar(QStringLiteral("SELECT Nr_Articole FROM Pag_1")));
    const double file = number(db.scalar(QStringLiteral("SELECT Numar_File FROM Pag_1")));
    if (articole != r.articole || file != r.file || file != (r.articole + 2) / 3)
        fail("the counts of Pag_1 disagree");
    platform::Statement st = db.prepare(QStringLiteral(
        "SELECT ordonare, articol, Fisier_SAD, Val_Fact_Rata_1, Descriere_articol_1 FROM Articole_3 ORDER BY id"));
    int sheet = 0;
    while (st.step()) {
        const int first = sheet * 3 + 1;
        if (number(st.value(0)) != first)
            fail("ordonare out of order");
        QString articol;
        for (int i = first; i < first + 3 && i <= r.articole; ++i)
            articol += QString::number(i) + QLatin1Char(';');
        if (st.value(1).text() != articol)
            fail("articol wrong", st.value(1).text());
        if (st.value(2).text() != fileName || number(st.value(3)) != 1 || st.value(4).text().isEmpty())
            fail("a sheet column is wrong");
        ++sheet;
    }
    if (sheet != r.file)
        fail("the number of sheets disagrees");
}

class Bounds : public sad_import::Progres {
public:
    void Pas(const QString &text, double percent) override
    {
        if (!(percent >= 0 && percent <= 100) || text.isEmpty())
            fail("progress out of bounds", text);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    g = new State;
    g->dir = std::make_unique<QTemporaryDir>();
    const QString delivered = QCoreApplication::applicationDirPath() + QStringLiteral("/System/DataBase/date.mdb");
    const QString copy = g->dir->path() + QStringLiteral("/date.mdb");
    if (!QFile::copy(delivered, copy))
        fail("cannot copy", delivered);
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    g->db.open(copy);
    // Durability is not what is tried here; the commits are many.
    g->db.execute(QStringLiteral("PRAGMA synchronous=OFF"));
    g->template4 = sadtext::sad(4);
    // A DVV to be kept by every import that fails.
    sad_import::Importa_SAD(g->db, g->template4, QStringLiteral("start.txt"), {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    sad_import::Setari_Import setari;
    setari.Separator_Zecimal_Diferit = mode & 1;
    setari.Declarant = (mode & 2) ? 8 : 14;
    setari.Semnatura = (mode & 4) ? QStringLiteral("Semnat") : QString();
    platform::UserLocale::setForTests(setari.Separator_Zecimal_Diferit ? QLatin1Char(',') : QLatin1Char('.'));

    QByteArray bytes;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (mode & 0x80) {
        // Near a real SAD: the bytes overwrite the text at a place they name,
        // so box headings, numbers and markers get broken in every way.
        bytes = g->template4;
        const int at = rest.size() >= 2 ? ((uint8_t(rest[0]) << 8) | uint8_t(rest[1])) % int(bytes.size()) : 0;
        const QByteArray patch = rest.mid(2);
        if (mode & 0x40)
            bytes.insert(at, patch);
        else
            bytes.replace(at, qMin(patch.size(), bytes.size() - at), patch);
    } else {
        bytes = rest;
    }

    const QByteArray before = picture(g->db);
    Bounds bounds;
    const QString name = QStringLiteral("fuzz.txt");
    const sad_import::Rezultat_Import r = sad_import::Importa_SAD(g->db, bytes, name, setari, &bounds);
    if (g->db.inTransaction())
        fail("a transaction stayed open");
    if (r.stare == sad_import::Rezultat_Import::Stare::Scris) {
        checkWritten(g->db, r, name);
    } else {
        if (picture(g->db) != before)
            fail("a failed import changed the DVV", r.eroare.descriere);
        if (r.stare == sad_import::Rezultat_Import::Stare::Esuat && r.eroare.descriere.isEmpty())
            fail("a failure without a description");
    }
    return 0;
}
