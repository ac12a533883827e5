// Complementary pages, layout 6: one supplementary page with the totals of the
// whole DVV per value element, taken from the totals file rather than from the
// sheets. The page is driven by the one row of Pag_1; nothing of it is read.
#include "platform/Database.h"
#include "printing/Tipariri.h"
#include "printing/Val_Total.h"

#include <memory>
#include <optional>

namespace {

void Seteaza(platform::ReportSection &detaliu, const char *control, const platform::Variant &caption)
{
    detaliu.control(QLatin1String(control)).setCaption(caption);
}

QString Caption(platform::ReportSection &detaliu, const char *control)
{
    return detaliu.control(QLatin1String(control)).caption();
}

// The captions from the totals file. The value-element table at the foot
// repeats what boxes A to C show, taken back from their labels.
void Completeaza(platform::DataReport &raport, const Val_Total &t)
{
    platform::ReportSection &d = Detaliu(raport);
    Seteaza(d, "SUS_Curs", t.Text_Curs(1));
    Seteaza(d, "Val_Fact_Valuta", t.Text_Suma(1));
    Seteaza(d, "Val_Fact_Lei", t.Lei(1));
    Seteaza(d, "Incarc_Ext_Suma_Lei", t.Text_Suma(2));
    Seteaza(d, "Asig_Ext_Suma_Lei", t.Text_Suma(3));
    Seteaza(d, "Alte_Cost_Suma_Lei", t.Text_Suma(4));
    // The sums are in lei: freight, insurance and other costs for B, the
    // deductions for C, the invoice value with both for the declared value;
    // in bani, so that binary noise never shows as a fifteenth digit.
    const double factura = t.Numar(5), transport = t.Numar(10), asigurare = t.Numar(15), alte = t.Numar(20),
                 deduceri = t.Numar(30);
    Seteaza(d, "Aduna", platform::roundHalfEven(transport + asigurare + alte, 2));
    Seteaza(d, "Deduceri_Suma_Lei", t.Text_Suma(6));
    Seteaza(d, "Scade", deduceri);
    Seteaza(d, "Valoare_Statistica", platform::roundHalfEven(factura + transport + asigurare + alte - deduceri, 2));

    Seteaza(d, "Suma_1", Caption(d, "Val_Fact_Valuta"));
    Seteaza(d, "Curs_1", Caption(d, "SUS_Curs"));
    Seteaza(d, "Suma_2", Caption(d, "Incarc_Ext_Suma_Lei"));
    Seteaza(d, "Curs_2", t.Text_Curs(2));
    Seteaza(d, "Suma_3", Caption(d, "Asig_Ext_Suma_Lei"));
    Seteaza(d, "Curs_3", t.Text_Curs(3));
    Seteaza(d, "Suma_4", Caption(d, "Alte_Cost_Suma_Lei"));
    Seteaza(d, "Curs_4", t.Text_Curs(4));
    Seteaza(d, "Suma_5", Caption(d, "Deduceri_Suma_Lei"));
    Seteaza(d, "Curs_5", t.Text_Curs(6));
}

} // namespace

void Tipareste_Pagini_Restul_Mod_6()
{
    Definitie_Pagini_Restul d;
    d.raport = QStringLiteral("Rep_DVV_pag_restul_Mod_6");
    d.mod = 6;
    // One detail band for the DVV's one first-page row; the layout binds nothing.
    d.sql = QStringLiteral("SELECT * FROM [Pag_1]");
    // Without a first page there is no DVV, and the band that carries the
    // totals would not print: the page would come out with its header alone.
    d.verificaGol = true;
    d.prefixe = {QStringLiteral("SUMA"), QStringLiteral("CURS"), QStringLiteral("ELEMENT"), QStringLiteral("MONEDA"),
                 QStringLiteral("LINIA")};

    auto totaluri = std::make_shared<std::optional<Val_Total>>();
    d.dupaSursa = [totaluri](platform::DataReport &raport) {
        Detaliu(raport).control(QStringLiteral("FEL")).setCaption(QStringLiteral("M6"));
        *totaluri = Val_Total::Citeste();
    };
    // The captions come after the positioning, so that they win over any it
    // sets; the visibility step between them only shows and hides.
    d.dupaVizibilitate = [totaluri](platform::DataReport &raport, bool) { Completeaza(raport, **totaluri); };
    Ruleaza_Pagini_Restul(d);
}
