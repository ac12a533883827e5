/*
 * Writes the A4 paper setting into the registry for each printer in a list. The list is the test
 * override when one is set, otherwise what Qt reports. Each name becomes a key path chosen by
 * platform id, and write results are gathered so that reporting waits until the loop ends.
 */
#include "common/Setare_Printer.h"

#include "common/RegistriiOperatii.h"

#include <QPrinterInfo>

namespace {
std::optional<QStringList> &testPrinters()
{
    // An empty list held here means no printers, while nullopt means ask Qt.
    static std::optional<QStringList> printers;
    return printers;
}
} // namespace

void setPrintersForTests(std::optional<QStringList> printers)
{
    testPrinters() = std::move(printers);
}

QString Cheie_Printer(std::int32_t platformId, const QString &printerName)
{
    // A device name may hold "\" (a network printer): it stays one key name.
    const QString name = platform::RegistryStore::escapeKeyName(printerName);
    // Id 2 with a printer named Birou takes the second path, ending in Printers\Birou\DsDriver.
    if (platformId == 1)
        return QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Print\\Printers\\") + name
            + QStringLiteral("\\DsDriver");
    return QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers\\") + name
        + QStringLiteral("\\DsDriver");
}

void Seteaza_Hirtie_A4(std::int32_t platformId)
{
    const QStringList printers = testPrinters() ? *testPrinters() : QPrinterInfo::availablePrinterNames();
    Esec_Registru esec;
    for (const QString &printer : printers)
        esec.vezi(Scrie_Valoare(platform::RegistryStore::HKEY_LOCAL_MACHINE, Cheie_Printer(platformId, printer),
                                QStringLiteral("printMediaReady"), platform::Variant(QStringLiteral("A4")),
                                REG_SZ_Text));
    esec.raporteaza();
}
