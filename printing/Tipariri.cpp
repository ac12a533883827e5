#include "printing/Tipariri.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/ReportDataSource.h"
#include "printing/Pozitioneaza_Controale.h"
#include "printing/Rapoarte.h"
#include "shell/Eroare.h"
#include "shell/Globale.h"

#include <QHash>

using platform::Connection;
using platform::DataReport;
using platform::Dialogs::msgBox;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::Recordset;
using platform::ReportDataSource;
using platform::ReportError;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

void Mesaj_Nimic_De_Tiparit()
{
    msgBox(QStringLiteral("Nimic de tiparit"), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Tiparire"));
}

// The wording the runtime has always used for a missing object, so that a
// first-page run whose layout could not be taken reports each later step the
// way it always did.
[[noreturn]] void Fara_Obiect()
{
    throw Eroare(91, QStringLiteral("Object variable or With block variable not set"));
}

} // namespace

Descriere_Eroare Descrie_Eroare(const std::exception &e)
{
    if (const auto *er = dynamic_cast<const Eroare *>(&e))
        return {er->numar(), er->descriere()};
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return {-2147467259L, db->message()};   // the provider's general failure code
    if (const auto *re = dynamic_cast<const ReportError *>(&e)) {
        // A name the layout lacks is a collection lookup that failed; the rest
        // are calls the report could not carry out.
        return {re->kind() == ReportError::Kind::UnknownName ? 9L : 5L, re->message()};
    }
    return {5L, QString::fromLocal8Bit(e.what())};
}

QString Cale_Baza_DVV()
{
    return platform::ProgramFolder::file(QStringLiteral("System\\DataBase\\date.mdb"));
}

platform::ReportSection &Detaliu(DataReport &raport)
{
    return raport.section(QStringLiteral("Detaliu"));
}

void Leaga_Campuri(DataReport &raport, const std::vector<Legatura> &legaturi)
{
    platform::ReportSection &detaliu = Detaliu(raport);
    for (const Legatura &l : legaturi)
        detaliu.control(l.first).setDataField(l.second);
}

bool Elemente_De_Valoare_Vizibile()
{
    return ElementeDeValoare.toUpper() == QLatin1String("DA");
}

void Comuta_Prefixe(DataReport &raport, const QStringList &prefixe, bool vizibil)
{
    platform::ReportSection &detaliu = Detaliu(raport);
    for (int i = 1; i <= detaliu.controlCount(); ++i) {
        platform::ReportControl &c = detaliu.control(i);
        const QString nume = c.name().toUpper();
        for (const QString &p : prefixe) {
            if (nume.startsWith(p.toUpper())) {
                c.setVisible(vizibil);
                break;
            }
        }
    }
}

void Pagina_A4(DataReport &raport, int sus, int jos, int stinga, int dreapta)
{
    raport.setPaperSize(QPageSize::A4);
    raport.setOrientation(QPageLayout::Portrait);
    raport.setTopMargin(sus);
    raport.setBottomMargin(jos);
    raport.setLeftMargin(stinga);
    raport.setRightMargin(dreapta);
}

// ---- The first page ----------------------------------------------------------

void Tipareste_Pagina_1()
{
    // Every statement is a step of its own: a failing one is reported and the
    // run goes on with the next, as this procedure always did.
    auto pas = [](auto &&instructiune) {
        try {
            instructiune();
        } catch (const std::exception &e) {
            const Descriere_Eroare d = Descrie_Eroare(e);
            msgBox(QString::number(d.numar) + kCRLF + d.descriere);
        }
    };

    DataReport *raport = nullptr;
    Connection conexiune;
    Recordset inregistrari;
    auto rap = [&]() -> DataReport & {
        if (!raport)
            Fara_Obiect();
        return *raport;
    };

    pas([&] { raport = &Rep_DVV_pag_1(); });
    pas([&] { conexiune.open(Cale_Baza_DVV(), Connection::Mode::ReadOnly); });
    pas([&] { inregistrari = conexiune.query(QStringLiteral("SELECT * FROM [pag_1]")); });
    // The rows are in memory now: the file is let go before the print dialog, so
    // an editor or the compaction never waits on the printing.
    conexiune.close();

    int numar = 0;
    pas([&] { numar = inregistrari.recordCount(); });
    if (numar == 0) {
        Mesaj_Nimic_De_Tiparit();
        return;
    }

    pas([&] { rap().restoreDesign(); });
    pas([&] { rap().setDataSource(ReportDataSource::fromRecordset(inregistrari)); });

    static const std::vector<Legatura> legaturi = {
        {QStringLiteral("Vinzator"), QStringLiteral("Vinzator_Nume_Adresa")},
        {QStringLiteral("Cumparator"), QStringLiteral("Cumparator_Nume_Adresa")},
        {QStringLiteral("Reprezentant"), QStringLiteral("Reprezentant_Nume_Adresa")},
        {QStringLiteral("Conditia_livrare"), QStringLiteral("Conditia_Livrare")},
        {QStringLiteral("Facturi"), QStringLiteral("Numar_Data_Factura")},
        {QStringLiteral("Contract"), QStringLiteral("Numar_Data_Contract")},
        {QStringLiteral("Numar_File"), QStringLiteral("Numar_File")},
        {QStringLiteral("Locul_Intocmirii"), QStringLiteral("Locul_Intocmirii")},
        {QStringLiteral("Semnatura"), QStringLiteral("Semnatura")},
    };
    for (const Legatura &l : legaturi)
        pas([&] { Detaliu(rap()).control(l.first).setDataField(l.second); });

    // Both boxes of a question print their text; the colour decides which one
    // shows: black for the answer given, white for the other. The colour comes
    // from the first row and holds for every page.
    for (int i = 1; i <= 7; ++i) {
        for (const char *raspuns : {"_NU", "_DA"}) {
            const QString camp = QStringLiteral("Optiunea_") + QString::number(i) + QLatin1String(raspuns);
            pas([&] { Detaliu(rap()).control(camp).setDataField(camp); });
            pas([&] {
                const std::optional<double> v = inregistrari.field(camp).toNumber();
                const bool bifat = v && *v != 0.0;
                Detaliu(rap()).control(camp).setForeColor(bifat ? 0x000000u : 0xFFFFFFu);
            });
        }
    }

    pas([&] { rap().setPaperSize(QPageSize::A4); });
    pas([&] { rap().setOrientation(QPageLayout::Portrait); });
    pas([&] { rap().setTopMargin(PSus); });
    pas([&] { rap().setBottomMargin(PJos); });
    pas([&] { rap().setLeftMargin(PStinga); });
    pas([&] { rap().setRightMargin(PDreapta); });
    pas([&] { rap().refresh(); });
    pas([&] { rap().printReport(); });
}

// ---- The complementary pages -------------------------------------------------

void Ruleaza_Pagini_Restul(const Definitie_Pagini_Restul &definitie)
{
    try {
        Connection conexiune;
        conexiune.open(Cale_Baza_DVV(), Connection::Mode::ReadOnly);
        Recordset inregistrari = conexiune.query(definitie.sql);
        // Rows in memory: the file is free before any dialog comes up.
        conexiune.close();

        if (definitie.verificaGol && inregistrari.recordCount() == 0) {
            Mesaj_Nimic_De_Tiparit();
            return;
        }
        if (definitie.inainteDeRaport)
            definitie.inainteDeRaport(inregistrari);

        DataReport &raport = Raport(definitie.raport);
        // Whatever the last run moved, captioned or hid starts again from the
        // layout's design, so the same DVV prints the same pages every time.
        raport.restoreDesign();
        raport.setDataSource(ReportDataSource::fromRecordset(inregistrari));
        if (definitie.dupaSursa)
            definitie.dupaSursa(raport);

        Pozitioneaza_Controale(raport, definitie.mod);
        if (definitie.dupaPozitionare)
            definitie.dupaPozitionare(raport, inregistrari);
        Leaga_Campuri(raport, definitie.legaturi);

        const bool vizibil = Elemente_De_Valoare_Vizibile();
        Comuta_Prefixe(raport, definitie.prefixe, vizibil);
        if (definitie.dupaVizibilitate)
            definitie.dupaVizibilitate(raport, vizibil);

        Pagina_A4(raport, CSus, CJos, CStinga, CDreapta);
        raport.refresh();
        raport.printReport();
    } catch (const std::exception &e) {
        // A failed print used to end without a word; the user is told why.
        const Descriere_Eroare d = Descrie_Eroare(e);
        msgBox(QStringLiteral("Paginile complementare nu au fost tiparite.") + kCRLF + QString::number(d.numar) +
                   kCRLF + d.descriere,
               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Tiparire"));
    }
}

Procedura_Tiparire Procedura_Pagini_Restul(const QString &felComp)
{
    static const QHash<QString, Procedura_Tiparire> proceduri = {
        {QStringLiteral("0"), &Tipareste_Pagini_Restul_Mod_0},
        {QStringLiteral("1"), &Tipareste_Pagini_Restul_Mod_1},
        {QStringLiteral("2"), &Tipareste_Pagini_Restul_Mod_2},
        {QStringLiteral("3"), &Tipareste_Pagini_Restul_Mod_3},
        {QStringLiteral("4"), &Tipareste_Pagini_Restul_Mod_4},
        {QStringLiteral("5"), &Tipareste_Pagini_Restul_Mod_5},
        {QStringLiteral("6"), &Tipareste_Pagini_Restul_Mod_6},
        {QStringLiteral("7"), &Tipareste_Pagini_Restul_Mod_7},
    };
    return proceduri.value(felComp, nullptr);
}
