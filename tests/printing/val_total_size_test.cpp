#include "PrintFixture.h"

#include "common/Eroare.h"
#include "printing/Tipariri.h"
#include "printing/Val_Total.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The totals file holds sixty short lines at most: one above a megabyte is no
// totals file and is refused before it is read, with the print's message for
// a totals file it cannot read.
TEST(TotalsFile, AFileAboveAMegabyteIsRefusedUnread)
{
    printtest::SeparatorLocale locale('.');
    printtest::DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addPag1({{"Semnatura", "S"}});
    dvv.addSheet(printtest::sheet(1, "1;"));
    QByteArray big = "1200.50\r\nEUR\r\n4.8765\r\n1\r\n5851.84\r\n";
    big += QByteArray(2 * 1024 * 1024 - big.size(), ' ');
    printtest::writeTotals(dvv, big);
    const QString path = dvv.file("System/ValTotal.txt");
    const QString reason = "Fisierul \"" + QDir::toNativeSeparators(path)
                           + "\" este prea mare (2097152 octeti) si nu poate fi citit.";
    try {
        Val_Total::Citeste();
        FAIL() << "no error";
    } catch (const Eroare &e) {
        EXPECT_EQ(e.numar(), 75);
        EXPECT_EQ(e.descriere(), reason);
    }

    for (void (*print)() : {&Tipareste_Pagini_Restul_Mod_6, &Tipareste_Pagini_Restul_Mod_7}) {
        auto peek = std::make_shared<printtest::PeekAtPrintDialog>(nullptr);
        peek->script().answerMessage();
        auto previous = platform::Dialogs::setAnswerer(peek);
        print();
        platform::Dialogs::setAnswerer(previous);
        EXPECT_EQ(peek->script().messageTexts(),
                  QStringList{"Paginile complementare nu au fost tiparite.\r\n75\r\n" + reason});
        EXPECT_EQ(peek->printDialogs(), 0);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), big);
}

// A "%1" in the folder's name stays as it is in the message of a file too long.
TEST(TotalsFile, AFileOfMoreThanSixtyLinesIsNamedAsItIs)
{
    try {
        Val_Total::Din_Text(QString("1\r\n").repeated(61), "/date/Reducere 50%1/ValTotal.txt");
        FAIL() << "no error";
    } catch (const Eroare &e) {
        EXPECT_EQ(e.numar(), 9);
        EXPECT_EQ(e.descriere(), "Fisierul totalurilor /date/Reducere 50%1/ValTotal.txt are mai mult de 60 de linii.");
    }
}

} // namespace
