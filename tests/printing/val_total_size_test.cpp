#include "PrintFixture.h"
#include "support/Fifo.h"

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

// A FIFO in the totals file's place, whose open for reading would wait for
// good: refused at once with the print's message for a totals file it cannot
// read, nothing sent to print, the FIFO left as it is.
TEST(TotalsFile, AFifoInItsPlaceIsRefusedAtOnce)
{
    printtest::SeparatorLocale locale('.');
    printtest::DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addPag1({{"Semnatura", "S"}});
    dvv.addSheet(printtest::sheet(1, "1;"));
    const QString path = dvv.file("System/ValTotal.txt");
    ASSERT_TRUE(testsupport::putFifo(path));
    const testsupport::ChildResult child = testsupport::runWithTimeLimit([&](testsupport::ChildReport &report) {
        auto peek = std::make_shared<printtest::PeekAtPrintDialog>(nullptr);
        peek->script().answerMessage();
        auto previous = platform::Dialogs::setAnswerer(peek);
        Tipareste_Pagini_Restul_Mod_6();
        platform::Dialogs::setAnswerer(previous);
        report.add(peek->script().messageTexts().join('|'));
        report.add(QString::number(peek->printDialogs()));
        return 0;
    });
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    EXPECT_EQ(child.items.join('\n').toStdString(),
              ("Paginile complementare nu au fost tiparite.\r\n75\r\nNu am putut deschide fisierul \""
               + QDir::toNativeSeparators(path)
               + "\": nu este un fisier obisnuit, ci o conducta (FIFO), un dispozitiv sau un soclu.\n0")
                  .toStdString());
    EXPECT_TRUE(testsupport::isFifo(path));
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
