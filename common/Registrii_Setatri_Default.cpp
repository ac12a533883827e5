/*
 * Builds a table of keys and their texts from the program folder and writes it under
 * HKEY_LOCAL_MACHINE of the registry store, one key at a time, while Esec_Registru holds back the
 * first store failure until the loop has ended.
 */
#include "common/Registrii_Setatri_Default.h"

#include "common/Globale.h"
#include "common/RegistriiOperatii.h"
#include "platform/ProgramFolder.h"

#include <QDir>

#include <utility>
#include <vector>

using platform::RegistryStore::HKEY_LOCAL_MACHINE;

void Scrie_Setari_Registru()
{
    const QString folder = platform::displayPath(platform::ProgramFolder::path());
    const QString sep = QDir::separator();
    struct Record {
        QString key;
        std::vector<std::pair<QString, QString>> values;
    };
    // DataBase and System end in a separator; AppPath is the folder text as it comes.
    const Record records[] = {
        {Cheie_Program, {{QStringLiteral("AppPath"), folder}}},
        {Cheie_Program + QStringLiteral("\\Setari\\Diverse"),
         {{QStringLiteral("VerificaUpdate"), QStringLiteral("1")}, {QStringLiteral("www"), Pagina_Web_Furnizor}}},
        {Cheie_Program + QStringLiteral("\\Setari\\FileLocation"),
         {{QStringLiteral("AppPath"), folder},
          {QStringLiteral("DataBase"), folder + sep + QStringLiteral("System") + sep + QStringLiteral("DataBase") + sep},
          {QStringLiteral("System"), folder + sep + QStringLiteral("System") + sep}}},
    };
    Esec_Registru esec;
    for (const Record &record : records) {
        // Only a key that does not open with Acces_Cheie is created, and the continue gives up
        // this key's values alone.
        if (!Exista_Cheie(HKEY_LOCAL_MACHINE, record.key)
            && esec.vezi(Creeaza_Cheie(record.key, HKEY_LOCAL_MACHINE)) != 0)
            continue;
        for (const auto &[name, text] : record.values)
            esec.vezi(Scrie_Valoare(HKEY_LOCAL_MACHINE, record.key, name, platform::Variant(text), REG_SZ_Text));
    }
    esec.raporteaza();
}
