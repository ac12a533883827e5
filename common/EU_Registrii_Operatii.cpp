#include "common/EU_Registrii_Operatii.h"

#include "common/Globale.h"
#include "common/RegistriiOperatii.h"

using platform::RegistryStore::HKEY_LOCAL_MACHINE;

QStringList Nume_Date_Furnizor()
{
    return {QStringLiteral("Nume"),      QStringLiteral("NumeFirma"),  QStringLiteral("Telefon"),
            QStringLiteral("Fax"),       QStringLiteral("Email"),      QStringLiteral("Adresa"),
            QStringLiteral("Localitate"), QStringLiteral("CodFiscal"), QStringLiteral("RegComert"),
            QStringLiteral("Banca"),     QStringLiteral("ContBanca"),  QStringLiteral("www")};
}

QStringList Date_Furnizor_Implicite()
{
    return {QStringLiteral("Serviciul Clienti"),
            QStringLiteral("Talvorin Soft SRL"),
            QStringLiteral("021 555 01 20"),
            QStringLiteral("021 555 01 21"),
            Email_Furnizor,
            QStringLiteral("Str. Fabricii nr. 12"),
            QStringLiteral("Bucuresti, 060041"),
            QStringLiteral("RO18230541"),
            QStringLiteral("J40/4127/2005"),
            QStringLiteral("Banca Nordica, Sucursala Militari"),
            QStringLiteral("RO12NORD0000000000012345"),
            Pagina_Web_Furnizor};
}

void Incarca_Date_Furnizor()
{
    const QStringList names = Nume_Date_Furnizor();
    Esec_Registru esec;
    if (!Exista_Cheie(HKEY_LOCAL_MACHINE, Cheie_Furnizor)) {
        if (esec.vezi(Creeaza_Cheie(Cheie_Furnizor, HKEY_LOCAL_MACHINE)) == 0) {
            const QStringList defaults = Date_Furnizor_Implicite();
            for (int i = 0; i < names.size(); ++i)
                esec.vezi(Scrie_Valoare(HKEY_LOCAL_MACHINE, Cheie_Furnizor, names[i], platform::Variant(defaults[i]),
                                        REG_SZ_Text));
        }
    }

    QString *const globals[] = {&Date_Furnizor::Nume,      &Date_Furnizor::NumeFirma, &Date_Furnizor::Telefon,
                                &Date_Furnizor::Fax,       &Date_Furnizor::Email,     &Date_Furnizor::Adresa,
                                &Date_Furnizor::Localitate, &Date_Furnizor::CodFiscal, &Date_Furnizor::RegComert,
                                &Date_Furnizor::Banca,     &Date_Furnizor::ContBanca, &Date_Furnizor::www};
    // Edited contact data win over the defaults: whatever the record holds is read.
    for (int i = 0; i < names.size(); ++i)
        *globals[i] = Citeste_Valoare(HKEY_LOCAL_MACHINE, Cheie_Furnizor, names[i]).text();
    esec.raporteaza();
}
