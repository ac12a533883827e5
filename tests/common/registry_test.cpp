#include "support/ShellFixture.h"

#include "common/Eroare.h"
#include "common/EU_Registrii_Operatii.h"
#include "common/Registrii_Setatri_Default.h"
#include "common/RegistriiOperatii.h"
#include "common/Setare_Printer.h"
#include "platform/ProgramFolder.h"

#include <functional>

using platform::Variant;
namespace rs = platform::RegistryStore;

namespace {

class Registry : public shelltest::ShellTest {
protected:
    static void makeKey(const QString &path)
    {
        ASSERT_EQ(Creeaza_Cheie(path, rs::HKEY_LOCAL_MACHINE), 0) << path.toStdString();
    }
    static Variant read(const QString &key, const QString &name)
    {
        return Citeste_Valoare(rs::HKEY_LOCAL_MACHINE, key, name);
    }
    static void put(const QString &key, const QString &name, const rs::Value &value)
    {
        rs::Handle h = 0;
        ASSERT_EQ(rs::createKey(rs::HKEY_LOCAL_MACHINE, key, rs::KEY_ALL_ACCESS, &h), rs::Success);
        ASSERT_EQ(rs::setValue(h, name, value), rs::Success);
        rs::closeKey(h);
    }
};

TEST(CheieDinNume, MapsTheSevenNamesExactly)
{
    const std::pair<const char *, rs::Handle> cases[] = {
        {"HKEY_CLASSES_ROOT", 0x80000000u},  {"HKEY_CURRENT_USER", 0x80000001u},
        {"HKEY_LOCAL_MACHINE", 0x80000002u}, {"HKEY_USERS", 0x80000003u},
        {"HKEY_PERFORMANCE_DATA", 0x80000004u}, {"HKEY_CURRENT_CONFIG", 0x80000005u},
        {"HKEY_DYN_DATA", 0x80000006u},      {"hkey_local_machine", 0},
        {"HKLM", 0},                         {"", 0},
        {"HKEY_LOCAL_MACHINE ", 0},
    };
    for (const auto &[name, handle] : cases)
        EXPECT_EQ(Cheie_Din_Nume(name), handle) << name;
}

TEST_F(Registry, KeysAndValuesOfBothTypes)
{
    const QString key = "Software\\Proba\\Adanc\\Cheie";
    EXPECT_FALSE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, key));
    EXPECT_TRUE(read(key, "x").isEmpty());
    makeKey(key);
    EXPECT_TRUE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, key));
    EXPECT_TRUE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, "Software\\Proba"));
    EXPECT_EQ(Creeaza_Cheie(key, rs::HKEY_LOCAL_MACHINE), 0);   // opening an existing key is fine

    Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, key, "Text", Variant("ăîşţ O'Brien"), 1);
    Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, key, "Numar", Variant(2.5), 4);    // half to even
    Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, key, "Negativ", Variant(-7), 4);
    Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, key, "Altul", Variant("x"), 3);    // writes nothing
    EXPECT_EQ(read(key, "Text"), Variant("ăîşţ O'Brien"));
    EXPECT_EQ(read(key, "Numar"), Variant(2));
    EXPECT_EQ(read(key, "Negativ"), Variant(-7));
    EXPECT_TRUE(read(key, "Altul").isEmpty());
    // A key that does not exist gets nothing and is not created.
    Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, "Software\\Lipsa", "v", Variant("x"), 1);
    EXPECT_FALSE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, "Software\\Lipsa"));
}

TEST_F(Registry, ValuesOfOtherTypesReadAsEmpty)
{
    put("Software\\Tipuri", "Sapte", rs::Value::dword(7));
    put("Software\\Tipuri", "Binar", rs::Value::binary("\x01\x02"));
    put("Software\\Tipuri", "Extins", rs::Value::binary("", rs::REG_EXPAND_SZ));
    EXPECT_EQ(read("Software\\Tipuri", "Sapte"), Variant(7));
    EXPECT_TRUE(read("Software\\Tipuri", "Binar").isEmpty());

    rs::Handle h = 0;
    ASSERT_EQ(rs::openKey(rs::HKEY_LOCAL_MACHINE, "Software\\Tipuri", rs::KEY_QUERY_VALUE, &h), rs::Success);
    Variant out("unchanged");
    EXPECT_EQ(Citeste_Valoare_Ex(h, "Binar", out), -1);
    EXPECT_EQ(out, Variant("unchanged"));
    EXPECT_NE(Citeste_Valoare_Ex(h, "Lipsa", out), 0);
    EXPECT_EQ(out, Variant("unchanged"));
    rs::closeKey(h);
}

TEST_F(Registry, AValueThatDoesNotConvertFailsToTheCaller)
{
    makeKey("Software\\Proba");
    try {
        Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, "Software\\Proba", "n", Variant("abc"), 4);
        FAIL() << "no error";
    } catch (const Eroare &e) {
        EXPECT_EQ(e.numar(), 13);
    }
    EXPECT_THROW(Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, "Software\\Proba", "n", Variant(3e9), 4), Eroare);
    EXPECT_TRUE(read("Software\\Proba", "n").isEmpty());
}

TEST_F(Registry, EveryListedPrinterWithADriverKeyGetsA4)
{
    const QStringList printers = {"HP LaserJet", "\\\\server\\Contabilitate", "Fara cheie"};
    setPrintersForTests(printers);
    makeKey(Cheie_Printer(2, printers[0]));
    makeKey(Cheie_Printer(2, printers[1]));
    makeKey(Cheie_Printer(1, printers[2]));   // only the 95/98 key
    Seteaza_Hirtie_A4(2);
    EXPECT_EQ(read(Cheie_Printer(2, printers[0]), "printMediaReady"), Variant("A4"));
    EXPECT_EQ(read(Cheie_Printer(2, printers[1]), "printMediaReady"), Variant("A4"));
    EXPECT_FALSE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, Cheie_Printer(2, printers[2])));
    EXPECT_TRUE(read(Cheie_Printer(1, printers[2]), "printMediaReady").isEmpty());
    // The network printer's name stays one key under Printers.
    EXPECT_FALSE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE,
                              "Software\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers\\server"));
    Seteaza_Hirtie_A4(1);
    EXPECT_EQ(read(Cheie_Printer(1, printers[2]), "printMediaReady"), Variant("A4"));
    EXPECT_EQ(Cheie_Printer(2, "P"), "Software\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers\\P\\DsDriver");
    EXPECT_EQ(Cheie_Printer(1, "P"), "Software\\Microsoft\\Windows\\CurrentVersion\\Print\\Printers\\P\\DsDriver");
}

TEST_F(Registry, AMissingVendorRecordIsCreatedAndReadBack)
{
    Incarca_Date_Furnizor();
    const QStringList names = Nume_Date_Furnizor();
    const QStringList defaults = Date_Furnizor_Implicite();
    ASSERT_EQ(names.size(), 12);
    ASSERT_EQ(defaults.size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(read(Cheie_Furnizor, names[i]), Variant(defaults[i])) << names[i].toStdString();
    EXPECT_EQ(Date_Furnizor::NumeFirma, defaults[1]);
    EXPECT_EQ(Date_Furnizor::Email, Email_Furnizor);
    EXPECT_EQ(Date_Furnizor::www, Pagina_Web_Furnizor);
    EXPECT_EQ(Date_Furnizor::ContBanca, defaults[10]);
}

TEST_F(Registry, AnEditedVendorRecordWins)
{
    makeKey(Cheie_Furnizor);
    Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, Cheie_Furnizor, "NumeFirma", Variant("Alta Firma SRL"), 1);
    Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, Cheie_Furnizor, "Telefon", Variant("0722 000 000"), 1);
    Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, Cheie_Furnizor, "Email", Variant("x@y.ro"), 1);
    Incarca_Date_Furnizor();
    EXPECT_EQ(Date_Furnizor::NumeFirma, "Alta Firma SRL");
    EXPECT_EQ(Date_Furnizor::Telefon, "0722 000 000");
    EXPECT_EQ(Date_Furnizor::Email, "x@y.ro");
    // Values the record lacks read as empty; nothing is added to it.
    EXPECT_EQ(Date_Furnizor::Fax, "");
    EXPECT_TRUE(read(Cheie_Furnizor, "Fax").isEmpty());
}

// A store that cannot be written is no missing key: each writer still does
// what it can (the existing record is read, the missing keys stay missing),
// then says so, naming the store.
TEST_F(Registry, AStoreThatCannotBeWrittenIsReportedAfterTheWork)
{
    makeKey(Cheie_Furnizor);
    Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, Cheie_Furnizor, "NumeFirma", Variant("Firma Citita"), 1);
    makeKey(Cheie_Printer(2, "Birou"));
    setPrintersForTests(QStringList{"Fara cheie", "Birou"});
    rs::setReadOnlyForTests(true);
    EXPECT_FALSE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, Cheie_Furnizor));   // not with the full mask
    const QString why = "Nu am putut scrie registrul \"" + rs::storeFilePath() + "\": nu aveti drept de acces.";
    const std::function<void()> writers[] = {[] { Seteaza_Hirtie_A4(2); }, [] { Incarca_Date_Furnizor(); },
                                             [] { Scrie_Setari_Registru(); }};
    for (const auto &writer : writers) {
        try {
            writer();
            ADD_FAILURE() << "no error";
        } catch (const Eroare &e) {
            EXPECT_EQ(e.numar(), 75);
            EXPECT_EQ(e.descriere(), why);
        }
    }
    EXPECT_EQ(Date_Furnizor::NumeFirma, "Firma Citita");
    EXPECT_NE(Creeaza_Cheie(Cheie_Program, rs::HKEY_LOCAL_MACHINE), 0);
    rs::setReadOnlyForTests(false);
    EXPECT_FALSE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, Cheie_Program));
    EXPECT_TRUE(read(Cheie_Printer(2, "Birou"), "printMediaReady").isEmpty());
}

TEST_F(Registry, NeverCreatedAndUnwritableGivesEmptyTexts)
{
    rs::setReadOnlyForTests(true);
    Date_Furnizor::NumeFirma = "vechi";
    EXPECT_THROW(Incarca_Date_Furnizor(), Eroare);
    EXPECT_EQ(Date_Furnizor::NumeFirma, "");
    EXPECT_EQ(Date_Furnizor::www, "");
}

TEST_F(Registry, TheProgramsOwnRecords)
{
    // An old value is rewritten each time.
    makeKey(Cheie_Program);
    Scrie_Valoare(rs::HKEY_LOCAL_MACHINE, Cheie_Program, "AppPath", Variant("/old"), 1);
    Scrie_Setari_Registru();
    const QString folder = platform::ProgramFolder::path();
    EXPECT_EQ(read(Cheie_Program, "AppPath"), Variant(folder));
    EXPECT_EQ(read(Cheie_Program + "\\Setari\\Diverse", "VerificaUpdate"), Variant("1"));
    EXPECT_EQ(read(Cheie_Program + "\\Setari\\Diverse", "www"), Variant(Pagina_Web_Furnizor));
    EXPECT_EQ(read(Cheie_Program + "\\Setari\\FileLocation", "AppPath"), Variant(folder));
    EXPECT_EQ(read(Cheie_Program + "\\Setari\\FileLocation", "DataBase"), Variant(folder + "/System/DataBase/"));
    EXPECT_EQ(read(Cheie_Program + "\\Setari\\FileLocation", "System"), Variant(folder + "/System/"));
    EXPECT_FALSE(folder.endsWith('/'));
}

} // namespace
