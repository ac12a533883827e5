#include "support/ShellFixture.h"

#include "common/Cauta_In_Tabele.h"
#include "common/Eroare.h"
#include "common/Inchide_Formuri.h"
#include "common/Operatii_String.h"
#include "common/Retur_Path_Network.h"
#include "common/Rotunjeste.h"
#include "common/Selectare_Text_Control.h"
#include "common/Transforma_Nr_EN.h"
#include "common/Verifica_Exista_Fisier.h"
#include "common/Verifica_Null.h"
#include "platform/Database.h"

#include <QLineEdit>

#include <cmath>
#include <functional>
#include <new>
#include <stdexcept>

using platform::Variant;
using testsupport::PinnedLocale;

namespace {

class SharedRoutines : public shelltest::ShellTest {};

// ---------------------------------------------------------------- Imparte_Sir

TEST(ImparteSir, SplitsAtEveryOccurrence)
{
    struct Case {
        QString text, separator;
        QStringList pieces;
    };
    const Case cases[] = {
        {"1;4;7;", ";", {"1", "4", "7", ""}},
        {"a;;b", ";", {"a", "", "b"}},
        {"", ";", {""}},
        {";", ";", {"", ""}},
        {"abc", ";", {"abc"}},
        {"Nr.1 Nr.2", "Nr.", {"", "1 ", "2"}},
        {"nr.1Nr.2", "Nr.", {"nr.1", "2"}},          // exact letter case
        {"a  b", " ", {"a", "", "b"}},
        {"aaaa", "aa", {"", "", ""}},                 // occurrences do not overlap
    };
    for (const Case &c : cases) {
        QStringList pieces = {"old", "contents"};
        const std::int16_t n = Imparte_Sir(pieces, c.text, c.separator);
        EXPECT_EQ(n, c.pieces.size()) << c.text.toStdString();
        ASSERT_EQ(pieces.size(), c.pieces.size() + 1) << c.text.toStdString();
        EXPECT_EQ(pieces.at(0), QString()) << "position 0 stays empty";
        EXPECT_EQ(pieces.mid(1), c.pieces) << c.text.toStdString();
    }
}

TEST(ImparteSir, MoreThan32767PiecesIsAnOverflow)
{
    QStringList pieces;
    EXPECT_EQ(Imparte_Sir(pieces, QString(32766, QLatin1Char(';')), ";"), 32767);
    try {
        Imparte_Sir(pieces, QString(32767, QLatin1Char(';')), ";");
        FAIL() << "no error";
    } catch (const Eroare &e) {
        EXPECT_EQ(e.numar(), 6);
    }
}

// ------------------------------------------------------------------ Eroare

// What the routines raise reaches the user as number and description: the
// number as it always was, the words in Romanian.
TEST(Eroare, TheSharedRoutinesRaiseTheirNumberWithRomanianWords)
{
    PinnedLocale locale(QLatin1Char('.'));
    Separator_Zecimal_Diferit = false;
    QStringList pieces;
    const struct {
        const char *what;
        std::function<void()> call;
        int number;
        QString description;
    } cases[] = {
        {"empty separator", [&] { Imparte_Sir(pieces, "a;b", ""); }, 5, "Procedura a primit o valoare nepotrivita"},
        {"too many pieces", [&] { Imparte_Sir(pieces, QString(32767, QLatin1Char(';')), ";"); }, 6,
         "Numarul este in afara limitelor admise"},
        {"byte out of range", [] { Intreg_In_Domeniu(255.5, 0, 255); }, 6, "Numarul este in afara limitelor admise"},
        {"letters for a number", [] { Valoare_Nr_EN(Variant("12abc")); }, 13, "Valoarea nu este un numar"},
        {"missing file", [] { throw Eroare::fisierNegasit("/date/ValTotal.txt"); }, 53,
         "Fisierul nu a fost gasit: /date/ValTotal.txt"},
        {"unreadable file", [] { throw Eroare::accesFisier("/date/pagini.ini"); }, 75,
         "Fisierul nu poate fi deschis: /date/pagini.ini"},
    };
    for (const auto &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Eroare &e) {
            EXPECT_EQ(e.numar(), c.number) << c.what;
            EXPECT_EQ(e.descriere(), c.description) << c.what;
            EXPECT_EQ(Motiv_Eroare(e), c.description) << c.what;
        }
    }
}

TEST(Eroare, TheRuntimeLibrarysEnglishNeverReachesTheUser)
{
    EXPECT_EQ(Motiv_Eroare(std::bad_alloc()), "Memoria calculatorului nu ajunge");
    EXPECT_EQ(Motiv_Eroare(std::out_of_range("vector::_M_range_check")), "Eroare neprevazuta");
    EXPECT_EQ(Motiv_Eroare(platform::DbError("Baza de date este blocata de alt program.")),
              "Baza de date este blocata de alt program.");
}

// ------------------------------------------------------------- Verifica_Null

TEST_F(SharedRoutines, EsteGolTellsBlankValues)
{
    struct Case {
        Variant value;
        bool blank;
    };
    const Case cases[] = {
        {Variant::null(), true}, {Variant(), true},     {Variant(""), true}, {Variant(" "), true},
        {Variant("  "), false},  {Variant(0), false},   {Variant("0"), false}, {Variant("x"), false},
        {Variant("\t"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Este_Gol(c.value, "camp", false), c.blank) << c.value.text().toStdString();
    EXPECT_TRUE(dialogs->requests().empty());
}

TEST_F(SharedRoutines, EsteGolNamesTheFieldWhenAsked)
{
    dialogs->expectMessage("Moneda  -  Obligatoriu de completat !");
    EXPECT_TRUE(Este_Gol(Variant(" "), "Moneda", true));
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "EROARE");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(dialogs->requests()[0].buttons, platform::MsgButtons::Ok);
    // Not blank: no message.
    EXPECT_FALSE(Este_Gol(Variant("EUR"), "Moneda", true));
    EXPECT_EQ(dialogs->requests().size(), 1u);
}

TEST(ImplicitDacaGol, OnlyMissingAndEmptyGiveTheDefault)
{
    EXPECT_EQ(Implicit_Daca_Gol(Variant::null(), Variant(0)), Variant(0));
    EXPECT_EQ(Implicit_Daca_Gol(Variant(), Variant(0)), Variant(0));
    EXPECT_EQ(Implicit_Daca_Gol(Variant(""), Variant(" ")), Variant(" "));
    EXPECT_EQ(Implicit_Daca_Gol(Variant(" "), Variant("d")), Variant(" "));
    EXPECT_EQ(Implicit_Daca_Gol(Variant(0), Variant(5)), Variant(0));
    EXPECT_EQ(Implicit_Daca_Gol(Variant("abc"), Variant(5)), Variant("abc"));
}

TEST(ImplicitDacaZero, ReadsTheLeadingNumberUnderBothSeparators)
{
    for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        PinnedLocale locale(sep);
        SCOPED_TRACE(std::string("separator ") + char(sep.unicode()));
        EXPECT_EQ(Implicit_Daca_Zero(Variant("0"), Variant(1)), Variant(1));
        EXPECT_EQ(Implicit_Daca_Zero(Variant("abc"), Variant(1)), Variant(1));
        EXPECT_EQ(Implicit_Daca_Zero(Variant::null(), Variant(1)), Variant(1));
        EXPECT_EQ(Implicit_Daca_Zero(Variant(), Variant(1)), Variant(1));
        EXPECT_EQ(Implicit_Daca_Zero(Variant(""), Variant(1)), Variant(1));
        EXPECT_EQ(Implicit_Daca_Zero(Variant("100"), Variant(1)), Variant("100"));
        EXPECT_EQ(Implicit_Daca_Zero(Variant("0,5"), Variant(1)), Variant(1));
        EXPECT_EQ(Implicit_Daca_Zero(Variant("0.5"), Variant(1)), Variant("0.5"));
        EXPECT_EQ(Implicit_Daca_Zero(Variant(100), Variant(1)), Variant(100));
        EXPECT_EQ(Implicit_Daca_Zero(Variant(0), Variant(1)), Variant(1));
    }
    // A number is judged by its text in the user's format.
    {
        PinnedLocale locale(QLatin1Char(','));
        EXPECT_EQ(Implicit_Daca_Zero(Variant(0.5), Variant(1)), Variant(1));
    }
    {
        PinnedLocale locale(QLatin1Char('.'));
        EXPECT_EQ(Implicit_Daca_Zero(Variant(0.5), Variant(1)), Variant(0.5));
    }
}

// ----------------------------------------------------------------- Rotunjeste

TEST(RotunjesteValoare, HalfAwayFromZeroOnTheRawProduct)
{
    struct Case {
        double value;
        int decimals;
        double result;
    };
    const Case cases[] = {
        // The decision is on the double product: 1.005 * 100 and 1.015 * 100 fall
        // just below the half, 2.675 * 100 lands on it exactly.
        {1.5, 0, 2},       {-1.5, 0, -2},      {2.5, 0, 3},        {-2.5, 0, -3},   {0.125, 2, 0.13},
        {1.005, 2, 1.00},  {1.015, 2, 1.01},   {2.675, 2, 2.68},   {-0.125, 2, -0.13}, {1.4999, 0, 1},  {0, 3, 0},
        {123.456, 1, 123.5}, {-0.4, 0, 0},     {7, 255, 7},
    };
    for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        PinnedLocale locale(sep);
        for (const Case &c : cases) {
            const Variant r = Rotunjeste_Valoare(Variant(c.value), std::uint8_t(c.decimals));
            ASSERT_TRUE(r.isNumber()) << c.value;
            EXPECT_DOUBLE_EQ(r.number(), c.result) << c.value << " to " << c.decimals;
        }
    }
}

TEST(RotunjesteValoare, NonNumbersComeBackAsTheyWere)
{
    PinnedLocale locale(QLatin1Char(','));
    EXPECT_TRUE(Rotunjeste_Valoare(Variant::null(), 2).isNull());
    EXPECT_EQ(Rotunjeste_Valoare(Variant("abc"), 2), Variant("abc"));
    EXPECT_EQ(Rotunjeste_Valoare(Variant("1.5"), 0), Variant("1.5"));   // not a number under ","
    const Variant fromText = Rotunjeste_Valoare(Variant("2,5"), 0);
    ASSERT_TRUE(fromText.isNumber());
    EXPECT_EQ(fromText.number(), 3);
    EXPECT_EQ(Rotunjeste_Valoare(Variant(1e300), 255), Variant(1e300));  // the product overflows
}

// ------------------------------------------------------------- Cauta_Moneda

TEST(CautaMoneda, GivesTheCodeOrNothing)
{
    EXPECT_EQ(Cauta_Moneda(Variant("EUR"), "/nowhere/date.mdb", "monezi"), "EUR");
    EXPECT_EQ(Cauta_Moneda(Variant(" "), "", ""), "");
    EXPECT_EQ(Cauta_Moneda(Variant::null(), "", ""), "");
    EXPECT_EQ(Cauta_Moneda(Variant("  "), "", ""), "  ");
}

// -------------------------------------------------------------- files, paths

TEST_F(SharedRoutines, ExistaFisierOpensForReading)
{
    const QString mdb = file("System/DataBase/date.mdb");
    EXPECT_TRUE(Exista_Fisier(mdb));
    EXPECT_TRUE(Exista_Fisier("  \"" + mdb + "\"  "));
    EXPECT_TRUE(Exista_Fisier(mdb + "/"));          // one trailing separator is dropped
    EXPECT_FALSE(Exista_Fisier(file("System/DataBase") + "/"));
    EXPECT_FALSE(Exista_Fisier(file("System/DataBase")));
    EXPECT_FALSE(Exista_Fisier(""));
    EXPECT_FALSE(Exista_Fisier("\"\""));
    EXPECT_FALSE(Exista_Fisier(file("System/nothing.txt")));
    EXPECT_FALSE(Exista_Fisier("\t" + mdb));        // a tab is no blank
}

TEST(FaraGhilimele, TrimsBlanksThenOnePairOfQuotes)
{
    EXPECT_EQ(Fara_Ghilimele("  \"a b\"  "), "a b");
    EXPECT_EQ(Fara_Ghilimele("\"\"x\"\""), "\"x\"");
    EXPECT_EQ(Fara_Ghilimele("\""), "\"");
    EXPECT_EQ(Fara_Ghilimele("\"a"), "\"a");
    EXPECT_EQ(Fara_Ghilimele("\ta\t"), "\ta\t");
    EXPECT_EQ(Fara_Ghilimele(""), "");
}

TEST(AdaugaBackslash, EndsAPathWithOneSeparator)
{
    EXPECT_EQ(Adauga_Backslash("/home/u/sad"), "/home/u/sad/");
    EXPECT_EQ(Adauga_Backslash("/home/u/sad/"), "/home/u/sad/");
    EXPECT_EQ(Adauga_Backslash("C:\\sad\\"), "C:\\sad\\");
    EXPECT_EQ(Adauga_Backslash(""), "/");
}

TEST_F(SharedRoutines, AlegeDirectorReturnsTheFolderWithASeparator)
{
    dialogs->answerFolder("/home/u/SAD").answerFolder("");
    EXPECT_EQ(Alege_Director(nullptr), "/home/u/SAD/");
    EXPECT_EQ(Alege_Director(nullptr), "");
    ASSERT_EQ(dialogs->requests().size(), 2u);
    EXPECT_EQ(dialogs->requests()[0].kind, platform::DialogRequest::Kind::FolderChoice);
    EXPECT_EQ(dialogs->requests()[0].title, "Select the search directory for.");
}

TEST(TaieLaNul, KeepsWhatComesBeforeTheFirstNul)
{
    EXPECT_EQ(Taie_La_Nul(QString("ab") + QChar(0) + "cd" + QChar(0)), "ab");
    EXPECT_EQ(Taie_La_Nul(QString(QChar(0))), "");
    EXPECT_EQ(Taie_La_Nul("abc"), "");
}

TEST(SeparatorZecimal, IsTheUsersSeparator)
{
    {
        PinnedLocale locale(QLatin1Char(','));
        EXPECT_EQ(Separator_Zecimal(), ",");
    }
    {
        PinnedLocale locale(QLatin1Char('.'));
        EXPECT_EQ(Separator_Zecimal(), ".");
    }
}

// ----------------------------------------------------------- Valoare_Nr_EN

struct NrEnCase {
    Variant value;
    double expected;
};

TEST(ValoareNrEN, CommaUserReadsTheDecimalPoint)
{
    PinnedLocale locale(QLatin1Char(','));
    Separator_Zecimal_Diferit = true;
    const NrEnCase cases[] = {
        {Variant("1234.56"), 1234.56}, {Variant("7"), 7},          {Variant("12.50"), 12.5},
        {Variant("-3.5"), -3.5},      {Variant("12.5 "), 12.5},    {Variant(" 12.5"), 12.5},
        {Variant("1.5E2"), 150},      {Variant("12,5"), 12.5},     {Variant(2.25), 2.25},
        {Variant::null(), 0},         {Variant(" "), 0},           {Variant(""), 0},
        {Variant(), 0},               {Variant(".5"), 0.5},
    };
    for (const NrEnCase &c : cases)
        EXPECT_DOUBLE_EQ(Valoare_Nr_EN(c.value), c.expected) << c.value.text().toStdString();
    try {
        Valoare_Nr_EN(Variant("abc"));
        FAIL() << "no error";
    } catch (const Eroare &e) {
        EXPECT_EQ(e.numar(), 13);
    }
    Separator_Zecimal_Diferit = false;
}

TEST(ValoareNrEN, PointUserReadsByTheRegionalConversion)
{
    PinnedLocale locale(QLatin1Char('.'));
    Separator_Zecimal_Diferit = false;
    const NrEnCase cases[] = {
        {Variant("1234.56"), 1234.56}, {Variant("7"), 7}, {Variant("12.5 "), 12.5},
        {Variant(2.25), 2.25},         {Variant::null(), 0},
    };
    for (const NrEnCase &c : cases)
        EXPECT_DOUBLE_EQ(Valoare_Nr_EN(c.value), c.expected) << c.value.text().toStdString();
    EXPECT_THROW(Valoare_Nr_EN(Variant("12abc")), Eroare);
}

// ------------------------------------------------------------------- windows

class NamedForm : public platform::Form {
public:
    explicit NamedForm(const QString &name) : platform::Form(name) {}
    std::function<void()> onUnloadDo;
    static QStringList *unloadLog;

protected:
    void onUnload() override
    {
        if (unloadLog)
            unloadLog->append(name());
        if (onUnloadDo)
            onUnloadDo();
    }
};
QStringList *NamedForm::unloadLog = nullptr;

struct Frm_Meniu_Principal : NamedForm { Frm_Meniu_Principal() : NamedForm("Frm_Meniu_Principal") {} };
struct Frm_DVV_Creeaza : NamedForm { Frm_DVV_Creeaza() : NamedForm("Frm_DVV_Creeaza") {} };
struct Frm_Pagini_Prima : NamedForm { Frm_Pagini_Prima() : NamedForm("Frm_Pagini_Prima") {} };
struct Frm_Pagini_Restul : NamedForm { Frm_Pagini_Restul() : NamedForm("Frm_Pagini_Restul") {} };

TEST_F(SharedRoutines, InchideAlteFormuriUnloadsInLoadingOrder)
{
    QStringList log;
    NamedForm::unloadLog = &log;
    platform::Forms::get<Frm_Meniu_Principal>()->setMainForm(true);
    platform::Forms::get<Frm_Pagini_Restul>();
    platform::Forms::get<Frm_DVV_Creeaza>();
    platform::Forms::get<Frm_Pagini_Prima>();

    Inchide_Alte_Formuri("frm_meniu_principal", "FRM_DVV_CREEAZA");
    EXPECT_EQ(log, QStringList({"Frm_Pagini_Restul", "Frm_Pagini_Prima"}));
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Meniu_Principal>());
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_DVV_Creeaza>());
    EXPECT_EQ(forms.programEnds(), 0);
    NamedForm::unloadLog = nullptr;
}

TEST_F(SharedRoutines, InchideAlteFormuriGoesOnPastAFailingWindow)
{
    QStringList log;
    NamedForm::unloadLog = &log;
    platform::Forms::get<Frm_Meniu_Principal>()->setMainForm(true);
    // The first editor throws from its unload and also unloads a window that
    // comes after it in the collection: each window is visited once.
    auto *prima = platform::Forms::get<Frm_Pagini_Prima>();
    platform::Forms::get<Frm_Pagini_Restul>();
    platform::Forms::get<Frm_DVV_Creeaza>();
    prima->onUnloadDo = [] {
        platform::Forms::unload<Frm_Pagini_Restul>();
        throw std::runtime_error("refused");
    };

    Inchide_Alte_Formuri("Frm_Meniu_Principal", "d");
    EXPECT_EQ(log, QStringList({"Frm_Pagini_Prima", "Frm_Pagini_Restul", "Frm_DVV_Creeaza"}));
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Meniu_Principal>());
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_DVV_Creeaza>());
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
    EXPECT_EQ(forms.programEnds(), 0);
    NamedForm::unloadLog = nullptr;
}

TEST_F(SharedRoutines, InchideAlteFormuriWithTwoUnknownNamesClosesAll)
{
    platform::Forms::get<Frm_Pagini_Prima>();
    platform::Forms::get<Frm_DVV_Creeaza>();
    Inchide_Alte_Formuri("x", "y");
    EXPECT_TRUE(platform::Forms::loaded().isEmpty());
}

TEST(SelecteazaTotTextul, SelectsTheWholeText)
{
    QLineEdit edit;
    edit.setText("12,50");
    edit.setCursorPosition(2);
    Selecteaza_Tot_Textul(&edit);
    EXPECT_EQ(edit.selectionStart(), 0);
    EXPECT_EQ(edit.selectedText(), "12,50");

    QWidget composite;
    auto *inner = new QLineEdit(&composite);
    inner->setText("abc");
    Selecteaza_Tot_Textul(&composite);
    EXPECT_EQ(inner->selectedText(), "abc");
    Selecteaza_Tot_Textul(nullptr);
}

} // namespace
