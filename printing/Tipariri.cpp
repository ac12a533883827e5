/*
 * Prints the two parts of a DVV, the first page and the complementary pages, and holds the SQL
 * fragments, bindings and totals that the numbered layouts share. Both runs read their rows into
 * memory, close the database, put the shared layout instance back to its design, attach the rows,
 * bind and adjust controls, set paper and margins, and print. They differ in failure: the first
 * page reports a failing step and goes on, while a complementary run stops at its first exception
 * with one message. Margins and the switch for the value elements come from program-wide settings.
 */
#include "printing/Tipariri.h"

#include "common/Eroare.h"
#include "common/Globale.h"
#include "common/Verifica_Null.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramFolder.h"
#include "platform/ReportDataSource.h"
#include "printing/Pozitioneaza_Controale.h"
#include "printing/Rapoarte.h"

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

// The runtime's number for a missing object, so that a first-page run whose
// layout could not be taken reports each later step as it always did.
[[noreturn]] void Fara_Obiect()
{
    throw Eroare(91, QStringLiteral("Formularul de tiparit nu a putut fi incarcat"));
}

// A layout too large for the paper between the margins is refused before the
// print dialog; the margins are the user's own, so the reason says where they
// are changed.
void Tipareste_Raport(DataReport &raport, const QString &pagini)
{
    try {
        raport.printReport();
    } catch (const ReportError &e) {
        // Other report errors pass through untouched. The new exception keeps the same kind, so
        // Descrie_Eroare still gives it number 5, and just the text grows by the advice on
        // margins.
        if (e.kind() != ReportError::Kind::DoesNotFit)
            throw;
        throw ReportError(e.kind(), e.message() + QStringLiteral(" Micsorati marginile ") + pagini +
                                        QStringLiteral(" in \"Setari margini DVV\"."));
    }
}

} // namespace

// Turns an exception into the number and text shown to the user by trying the known types in turn.
// An exception of another type falls through to number 5 with its what() text.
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

// In each pair the first name is the control and the second the column. A control that the layout
// lacks throws and ends the loop, leaving the pairs before it bound and those after it not.
void Leaga_Campuri(DataReport &raport, const std::vector<Legatura> &legaturi)
{
    platform::ReportSection &detaliu = Detaliu(raport);
    for (const Legatura &l : legaturi)
        detaliu.control(l.first).setDataField(l.second);
}

bool Elemente_De_Valoare_Vizibile()
{
    // "da" and "Da" count as yes. Any other text, a blank one or one with spaces around it
    // included, means hidden.
    return ElementeDeValoare.toUpper() == QLatin1String("DA");
}

// Shows or hides the detail controls whose names begin with one of the prefixes, ignoring case;
// the others keep the visibility they had. The match is at the start of the name: "SUMA" takes
// Suma_LEI_T_2 but not Val_Fact_Suma_Lei_2, so the article columns stay while the boxes of the
// table are switched.
void Comuta_Prefixe(DataReport &raport, const QStringList &prefixe, bool vizibil)
{
    platform::ReportSection &detaliu = Detaliu(raport);
    // Controls are counted from 1, so the last index is controlCount() itself.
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

// The margins come as top, bottom, left, right; all four are plain ints, so a swapped pair would
// compile without a word.
void Pagina_A4(DataReport &raport, int sus, int jos, int stinga, int dreapta)
{
    raport.setPaperSize(QPageSize::A4);
    raport.setOrientation(QPageLayout::Portrait);
    raport.setTopMargin(sus);
    raport.setBottomMargin(jos);
    raport.setLeftMargin(stinga);
    raport.setRightMargin(dreapta);
}

// ---- What the sheet layouts share --------------------------------------------

QString Sql_Rest_Articol(int sarite)
{
    // Each round wraps the expression so far in one that drops the text up to the first semicolon.
    // For "A;B;C", one round leaves "B;C" and two leave "C". When no semicolon is left the CASE
    // has no ELSE and gives NULL, and a NULL stays NULL through further rounds.
    QString rest = QStringLiteral("[articol]");
    for (int i = 0; i < sarite; ++i)
        rest = QStringLiteral("CASE WHEN instr(%1, ';') > 0 THEN substr(%1, instr(%1, ';') + 1) END").arg(rest);
    return rest;
}

// Takes the n-th piece, counted from 1, by skipping n - 1 pieces and cutting at the next
// semicolon. The two forms differ for an empty piece that has another after it: in "A;;C" the
// second is NULL with Articol_Gol::Null and an empty string otherwise. A last piece that is empty,
// as in "A;", gives NULL in both.
QString Sql_Articol_N(int n, Articol_Gol gol)
{
    const QString rest = Sql_Rest_Articol(n - 1);
    if (gol == Articol_Gol::Null)
        return QStringLiteral("NULLIF(CASE WHEN instr(%1, ';') > 0 THEN substr(%1, 1, instr(%1, ';') - 1) ELSE %1 END, '')")
            .arg(rest);
    return QStringLiteral("CASE WHEN instr(%1, ';') > 0 THEN substr(%1, 1, instr(%1, ';') - 1) ELSE NULLIF(%1, '') END")
        .arg(rest);
}

QString Sql_Articole(Articol_Gol gol)
{
    // The third keeps its lower-case name: the layouts have always bound it so.
    return QStringLiteral(", ") + Sql_Articol_N(1, gol) + QStringLiteral(" AS Articol_1") + QStringLiteral(", ")
           + Sql_Articol_N(2, gol) + QStringLiteral(" AS Articol_2") + QStringLiteral(", ") + Sql_Articol_N(3, gol)
           + QStringLiteral(" AS articol_3");
}

// Like Sql_Articole and Sql_Valuta_T, this starts with a comma, because it is appended to a select
// list already begun. In SQL a NULL in one of the three amounts makes the whole sum NULL, not the
// sum of the other two.
QString Sql_Aduna()
{
    QString sql;
    for (int n = 1; n <= 3; ++n)
        sql += QStringLiteral(", ROUND([Incarc_Ext_Suma_Lei_%1]+[Asig_Ext_Suma_Lei_%1]+[Alte_Cost_Suma_Lei_%1], 2) "
                              "AS Aduna_%1")
                   .arg(n);
    return sql;
}

// Converts the declared value from lei into the invoice currency: value times rate unit, divided
// by rate. The factor 1.0 keeps whole numbers from dividing as integers: 1001 with unit 1 and rate
// 4 gives 250.25, not 250. A NULL in one of the columns gives NULL, which Aduna_Sloturi then
// counts as 0.
QString Sql_Valuta_T()
{
    QString sql;
    for (int n = 1; n <= 3; ++n)
        sql += QStringLiteral(", 1.0 * [Valoare_Statistica_%1] * [Val_Fact_Rata_%1] / [Val_Fact_Curs_%1] AS Valuta_T_%1")
                   .arg(n);
    return sql;
}

// The header line shows the unit, currency and rate of the first slot for the whole sheet. The
// three article columns are aliases made by Sql_Articole, so a query used with these pairs has to
// include it.
std::vector<Legatura> Legaturi_Antet()
{
    return {
        {QStringLiteral("Val_Fact_Rata"), QStringLiteral("Val_Fact_Rata_1")},
        {QStringLiteral("Val_Fact_Moneda"), QStringLiteral("Val_Fact_Moneda_1")},
        {QStringLiteral("Val_Fact_Curs"), QStringLiteral("Val_Fact_Curs_1")},
        {QStringLiteral("Articol_1"), QStringLiteral("articol_1")},
        {QStringLiteral("Articol_2"), QStringLiteral("articol_2")},
        {QStringLiteral("Articol_3"), QStringLiteral("articol_3")},
    };
}

// Appends the bindings of one article column. The flag changes which column feeds the element
// rows, not the control names, so a box named Incarc_Ext_Suma_Lei_2 may show
// Incarc_Ext_Suma_Valuta_2. Aduna, Scade and the statistical value stay in lei either way, and the
// query has to supply Aduna_1 to Aduna_3 through Sql_Aduna.
void Leaga_Coloana_Articol(std::vector<Legatura> &l, int n, bool elementeInValuta)
{
    const QString s = QString::number(n);
    auto pe = [&](const QString &control, const QString &coloana) { l.emplace_back(control, coloana); };
    pe("Val_Fact_Suma_Valuta_" + s, "Val_Fact_Suma_Valuta_" + s);
    pe("Val_Fact_Suma_Lei_" + s, "Val_Fact_Suma_Lei_" + s);
    pe("Incarc_Ext_Suma_Lei_" + s, (elementeInValuta ? "Incarc_Ext_Suma_Valuta_" : "Incarc_Ext_Suma_Lei_") + s);
    // The currency column of the insurance has no "Ext" in its name, unlike the lei column, so it
    // cannot be formed by swapping "Lei" for "Valuta".
    pe("Asig_Ext_Suma_Lei_" + s, (elementeInValuta ? "Asig_Suma_Valuta_" : "Asig_Ext_Suma_Lei_") + s);
    pe("Alte_Cost_Suma_Lei_" + s, (elementeInValuta ? "Alte_Cost_Suma_Valuta_" : "Alte_Cost_Suma_Lei_") + s);
    pe("Aduna_" + s, "Aduna_" + s);
    pe("Deduceri_Suma_Lei_" + s, (elementeInValuta ? "Deduceri_Suma_Valuta_" : "Deduceri_Suma_Lei_") + s);
    pe("Scade_" + s, "Deduceri_Suma_Lei_" + s);
    pe("Valoare_Statistica_" + s, "Valoare_Statistica_" + s);
}

void Leaga_Tabel_Articol(std::vector<Legatura> &l, int n)
{
    const QString s = QString::number(n);
    auto pe = [&](const QString &control, const QString &coloana) { l.emplace_back(control, coloana); };
    pe("Suma_Valuta_" + s, "Val_Fact_Suma_Valuta_" + s);
    // This column exists in the rows when the query includes Sql_Valuta_T; the other bindings here
    // read columns that the shared fragments do not create.
    pe("Suma_Valuta_T_" + s, "Valuta_T_" + s);
    pe("Suma_LEI_" + s, "Val_Fact_Suma_Lei_" + s);
    pe("Suma_LEI_T_" + s, "Valoare_Statistica_" + s);
    pe("RATA_" + s, "Val_Fact_Rata_" + s);
    pe("Moneda_" + s, "Val_Fact_Moneda_" + s);
    pe("Curs_" + s, "Val_Fact_Curs_" + s);
}

// Binds the currency amounts for three articles, but the unit, currency and rate of each row for
// the first article alone.
void Leaga_Caseta_Valuta(std::vector<Legatura> &l)
{
    auto pe = [&](const QString &control, const QString &coloana) { l.emplace_back(control, coloana); };
    // Row B's element digit is 1 freight, 2 insurance, 3 other costs.
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        pe("Suma_A" + s, "Val_Fact_Suma_Valuta_" + s);
        // The first digit of the control is the article slot and the second the element: for n = 2
        // the insurance amount goes to Suma_B22.
        pe("Suma_B" + s + "1", "Incarc_Ext_Suma_Valuta_" + s);
        pe("Suma_B" + s + "2", "Asig_Suma_Valuta_" + s);
        pe("Suma_B" + s + "3", "Alte_Cost_Suma_Valuta_" + s);
        pe("Suma_C" + s, "Deduceri_Suma_Valuta_" + s);
    }
    // Each entry yields three bindings, so B12 gives Rata_B12, Moneda_B12 and Curs_B12, fed by
    // Asig_Ext_Rata_1, Asig_Ext_Moneda_1 and Asig_Ext_Curs_1.
    const std::pair<const char *, const char *> rinduri[] = {
        {"A1", "Val_Fact_"}, {"B11", "Incarc_Ext_"}, {"B12", "Asig_Ext_"}, {"B13", "Alte_Cost_"}, {"C1", "Deduceri_"}};
    for (const auto &[rind, stem] : rinduri) {
        pe("Rata_" + QLatin1String(rind), QLatin1String(stem) + "Rata_1");
        pe("Moneda_" + QLatin1String(rind), QLatin1String(stem) + "Moneda_1");
        pe("Curs_" + QLatin1String(rind), QLatin1String(stem) + "Curs_1");
    }
}

void Aduna_Sloturi(double &total, const Recordset &rs, const QString &stem)
{
    for (int n = 1; n <= 3; ++n) {
        // A blank slot, as on a sheet with fewer than three articles, counts as 0. A value that is
        // not a number throws a type mismatch instead of being left out, so a total that lacks an
        // amount is not printed.
        const std::optional<double> v = Implicit_Daca_Gol(rs.field(stem + QString::number(n)), 0).toNumber();
        if (!v)
            throw Eroare::nepotrivireTip();
        total += *v;
    }
}

// Sums from the current row on and leaves the recordset at its end. Code that reads fields
// afterwards has to call moveFirst() first, as layout 5 does for its captions.
double Total_Statistic(Recordset &rs)
{
    double total = 0.0;
    while (!rs.eof()) {
        Aduna_Sloturi(total, rs, QStringLiteral("Valoare_Statistica_"));
        rs.moveNext();
    }
    return total;
}

void Seteaza_Total_DVV(DataReport &raport, double total)
{
    raport.section(QStringLiteral("Section5"))
        .control(QStringLiteral("Suma_Total"))
        .setCaption(QStringLiteral("TOTAL DVV IN LEI : ") + platform::format(total, QStringLiteral("##,##0.00")));
}

// Gathers the four sums in one pass, adding to what t already holds. The callers therefore create
// a new Totaluri_Tabel for each print, or a second print would add to the first. The query must
// supply the Valuta_T columns.
void Aduna_Totaluri_Tabel(Recordset &rs, Totaluri_Tabel &t)
{
    while (!rs.eof()) {
        Aduna_Sloturi(t.statistic, rs, QStringLiteral("Valoare_Statistica_"));
        Aduna_Sloturi(t.facturaLei, rs, QStringLiteral("Val_Fact_Suma_Lei_"));
        Aduna_Sloturi(t.facturaValuta, rs, QStringLiteral("Val_Fact_Suma_Valuta_"));
        Aduna_Sloturi(t.statisticValuta, rs, QStringLiteral("Valuta_T_"));
        rs.moveNext();
    }
}

// Has to run after restoreDesign(), which would wipe these captions; the hooks dupaSursa and
// dupaPozitionare both come later than that.
void Seteaza_Totaluri_Tabel(DataReport &raport, const Totaluri_Tabel &t, const QString &fel)
{
    platform::ReportSection &total = raport.section(QStringLiteral("Total_Report"));
    // Printed as plain numbers: the sums in bani, so that binary noise never
    // shows as a fifteenth digit.
    total.control(QStringLiteral("total_statistic")).setCaption(platform::roundHalfEven(t.statistic, 2));
    total.control(QStringLiteral("total_val_fact")).setCaption(platform::roundHalfEven(t.facturaLei, 2));
    total.control(QStringLiteral("total_val_fact_Valuta"))
        .setCaption(platform::format(t.facturaValuta, QStringLiteral("##,##0.00")));
    total.control(QStringLiteral("total_statistic_Valuta"))
        .setCaption(platform::format(t.statisticValuta, QStringLiteral("##,##0.00")));
    total.control(QStringLiteral("Label50")).setCaption(fel);
}

// ---- The first page ----------------------------------------------------------

void Tipareste_Pagina_1()
{
    // Every statement is a step of its own: a failing one is reported and the
    // run goes on with the next, as this procedure always did.
    auto pas = [](auto &&instructiune) {
        Continua_Dupa_Eroare(instructiune, [](const std::exception *e) {
            // The handler may get a null pointer, with no exception object to describe; number 5
            // then goes with the text for number 0.
            const Descriere_Eroare d = e ? Descrie_Eroare(*e) : Descriere_Eroare{5L, Eroare::descriereNumar(0)};
            msgBox(QString::number(d.numar) + kCRLF + d.descriere);
        });
    };

    // A pointer, so that it can stay null when the first step fails. The later steps reach the
    // layout through rap(), which turns the null into a reported error instead of dereferencing
    // it.
    DataReport *raport = nullptr;
    Connection conexiune;
    Recordset inregistrari;
    auto rap = [&]() -> DataReport & {
        if (!raport)
            Fara_Obiect();
        return *raport;
    };

    pas([&] { raport = &Rep_DVV_pag_1(); });
    pas([&] { Deschide_Baza_DVV(conexiune, Connection::Mode::ReadOnly); });
    // Without date.mdb the message above has said why; every later step would
    // only repeat that the database is not open.
    if (!conexiune.isOpen())
        return;
    pas([&] { inregistrari = conexiune.query(QStringLiteral("SELECT * FROM [pag_1]")); });
    // The rows are in memory now: the file is let go before the print dialog, so
    // an editor or the compaction never waits on the printing.
    conexiune.close();

    // Starting from 0 matters: if the count fails, the step reports it and the run ends below as
    // nothing to print.
    int numar = 0;
    pas([&] { numar = inregistrari.recordCount(); });
    if (numar == 0) {
        Mesaj_Nimic_De_Tiparit();
        return;
    }

    // The layout instance is shared between runs, so the reset comes before the source, bindings
    // and colours set below, which it would otherwise undo.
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
    // One step per binding, unlike Leaga_Campuri: a control missing from the layout costs one
    // message and the other boxes are still bound.
    for (const Legatura &l : legaturi)
        pas([&] { Detaliu(rap()).control(l.first).setDataField(l.second); });

    // Both boxes of a question print their text; the colour decides which one
    // shows: black for the answer given, white for the other. The colour comes
    // from the first row and holds for every page.
    for (int i = 1; i <= 7; ++i) {
        for (const char *raspuns : {"_NU", "_DA"}) {
            // Control and column share the name, from Optiunea_1_NU to Optiunea_7_DA.
            const QString camp = QStringLiteral("Optiunea_") + QString::number(i) + QLatin1String(raspuns);
            pas([&] { Detaliu(rap()).control(camp).setDataField(camp); });
            pas([&] {
                const std::optional<double> v = inregistrari.field(camp).toNumber();
                // Any number other than 0 is a tick, so 1 and -1 both print black. A value that
                // gives no number counts as not ticked and prints white.
                const bool bifat = v && *v != 0.0;
                Detaliu(rap()).control(camp).setForeColor(bifat ? 0x000000u : 0xFFFFFFu);
            });
        }
    }

    // Separate steps instead of Pagina_A4, so that one refused setting does not keep the others
    // from being applied. The first page has its own margins, apart from those of the
    // complementary pages.
    pas([&] { rap().setPaperSize(QPageSize::A4); });
    pas([&] { rap().setOrientation(QPageLayout::Portrait); });
    pas([&] { rap().setTopMargin(PSus); });
    pas([&] { rap().setBottomMargin(PJos); });
    pas([&] { rap().setLeftMargin(PStinga); });
    pas([&] { rap().setRightMargin(PDreapta); });
    pas([&] { rap().refresh(); });
    pas([&] { Tipareste_Raport(rap(), QStringLiteral("primei pagini")); });
}

// ---- The complementary pages -------------------------------------------------

void Ruleaza_Pagini_Restul(const Definitie_Pagini_Restul &definitie)
{
    // One try covers the whole run, the layout's hooks included. Printing is the last call in it,
    // so an exception in an earlier step means that nothing is sent to print.
    try {
        Connection conexiune;
        Deschide_Baza_DVV(conexiune, Connection::Mode::ReadOnly);
        Recordset inregistrari = conexiune.query(definitie.sql);
        // Rows in memory: the file is free before any dialog comes up.
        conexiune.close();

        // The check is made at the layout's request; without verificaGol an empty result goes on
        // through the hooks to printing.
        if (definitie.verificaGol && inregistrari.recordCount() == 0) {
            Mesaj_Nimic_De_Tiparit();
            return;
        }
        // Totals are gathered here, before the layout is touched; the layouts keep them in shared
        // state that their later hooks turn into captions.
        if (definitie.inainteDeRaport)
            definitie.inainteDeRaport(inregistrari);

        DataReport &raport = Raport(definitie.raport);
        // Whatever the last run moved, captioned or hid starts again from the
        // layout's design, so the same DVV prints the same pages every time.
        raport.restoreDesign();
        raport.setDataSource(ReportDataSource::fromRecordset(inregistrari));
        if (definitie.dupaSursa)
            definitie.dupaSursa(raport);

        // A positioning row can replace a caption set by dupaSursa. A caption that must win over
        // it belongs in dupaPozitionare or dupaVizibilitate, which run later.
        Pozitioneaza_Controale(raport, definitie.mod);
        if (definitie.dupaPozitionare)
            definitie.dupaPozitionare(raport, inregistrari);
        Leaga_Campuri(raport, definitie.legaturi);

        // Read once, so that the prefixed controls and the hook act on the same answer. An empty
        // prefix list, as in layout 7, switches nothing.
        const bool vizibil = Elemente_De_Valoare_Vizibile();
        Comuta_Prefixe(raport, definitie.prefixe, vizibil);
        // The hook reaches what the prefixes cannot: sections outside the detail band, such as the
        // totals line, and controls with other names.
        if (definitie.dupaVizibilitate)
            definitie.dupaVizibilitate(raport, vizibil);

        Pagina_A4(raport, CSus, CJos, CStinga, CDreapta);
        raport.refresh();
        Tipareste_Raport(raport, QStringLiteral("paginilor complementare"));
    } catch (const std::exception &e) {
        // A failed print used to end without a word; the user is told why.
        const Descriere_Eroare d = Descrie_Eroare(e);
        msgBox(QStringLiteral("Paginile complementare nu au fost tiparite.") + kCRLF + QString::number(d.numar) +
                   kCRLF + d.descriere,
               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Tiparire"));
    }
}

// The code is matched as exact text, so "4" finds layout 4 while "04" or " 4" does not. An unknown
// code gives a null pointer, which the caller has to test before calling it.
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
