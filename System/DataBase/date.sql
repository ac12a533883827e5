-- The DVV database, date.mdb: the one DVV the program works on.
--
-- Kinds of column: amounts, rates and rate units are REAL; counts and sheet
-- numbers INTEGER; texts TEXT. Yes/No columns are INTEGER holding 0 (No) or
-- -1 (Yes), the values the program's booleans have; the CHECK keeps anything
-- else out and tells the record sets which columns are Yes/No.
-- Single-line texts are limited only where the program cuts them (the article
-- description, 255 characters); multi-line texts have no limit.
-- Every table has a hidden key `id`, AUTOINCREMENT so that a key is never
-- given twice: an editor that writes a row back by its key can never hit a
-- newer row that took the number of a deleted one. No window shows it.
-- In pozitii_text the key is also the processing order of the marker rows.

CREATE TABLE Pag_1 (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Fisier_SAD TEXT,
  Cod_Fiscal TEXT,
  Reprezentant_CF TEXT,
  Nr_Articole INTEGER,
  moneda TEXT,
  Curs REAL,
  Valoare_totala REAL,
  Numar_Data_Factura TEXT,
  Numar_File INTEGER,
  Vinzator_Nume_Adresa TEXT,
  Cumparator_Nume_Adresa TEXT,
  Reprezentant_Nume_Adresa TEXT,
  Conditia_Livrare TEXT,
  Numar_Data_Contract TEXT,
  Locul_Intocmirii TEXT,
  Semnatura TEXT,
  Optiunea_1_DA INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_1_DA IN (0, -1)),
  Optiunea_2_DA INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_2_DA IN (0, -1)),
  Optiunea_3_DA INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_3_DA IN (0, -1)),
  Optiunea_4_DA INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_4_DA IN (0, -1)),
  Optiunea_5_DA INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_5_DA IN (0, -1)),
  Optiunea_6_DA INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_6_DA IN (0, -1)),
  Optiunea_7_DA INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_7_DA IN (0, -1)),
  Optiunea_1_NU INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_1_NU IN (0, -1)),
  Optiunea_2_NU INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_2_NU IN (0, -1)),
  Optiunea_3_NU INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_3_NU IN (0, -1)),
  Optiunea_4_NU INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_4_NU IN (0, -1)),
  Optiunea_5_NU INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_5_NU IN (0, -1)),
  Optiunea_6_NU INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_6_NU IN (0, -1)),
  Optiunea_7_NU INTEGER NOT NULL DEFAULT 0 CHECK (Optiunea_7_NU IN (0, -1))
) STRICT;

-- One row per complementary sheet of up to three articles (slots _1, _2, _3).
-- Internal freight is read by one print layout and written by nothing here.
CREATE TABLE Articole_3 (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  ordonare INTEGER,
  articol TEXT,
  Fisier_SAD TEXT,
  Descriere_articol_1 TEXT CHECK (length(Descriere_articol_1) <= 255),
  Valoare_Statistica_1 REAL,
  Total_Adunat_1 REAL,
  Val_Fact_Suma_Valuta_1 REAL,
  Val_Fact_Moneda_1 TEXT,
  Val_Fact_Curs_1 REAL,
  Val_Fact_Rata_1 REAL,
  Val_Fact_Suma_Lei_1 REAL,
  Incarc_Ext_Suma_Valuta_1 REAL,
  Incarc_Ext_Moneda_1 TEXT,
  Incarc_Ext_Curs_1 REAL,
  Incarc_Ext_Rata_1 REAL,
  Incarc_Ext_Suma_Lei_1 REAL,
  Asig_Suma_Valuta_1 REAL,
  Asig_Ext_Moneda_1 TEXT,
  Asig_Ext_Curs_1 REAL,
  Asig_Ext_Rata_1 REAL,
  Asig_Ext_Suma_Lei_1 REAL,
  Alte_Cost_Suma_Valuta_1 REAL,
  Alte_Cost_Moneda_1 TEXT,
  Alte_Cost_Curs_1 REAL,
  Alte_Cost_Rata_1 REAL,
  Alte_Cost_Suma_Lei_1 REAL,
  Deduceri_Suma_Valuta_1 REAL,
  Deduceri_Moneda_1 TEXT,
  Deduceri_Curs_1 REAL,
  Deduceri_Rata_1 REAL,
  Deduceri_Suma_Lei_1 REAL,
  Descriere_articol_2 TEXT CHECK (length(Descriere_articol_2) <= 255),
  Valoare_Statistica_2 REAL,
  Total_Adunat_2 REAL,
  Val_Fact_Suma_Valuta_2 REAL,
  Val_Fact_Moneda_2 TEXT,
  Val_Fact_Curs_2 REAL,
  Val_Fact_Rata_2 REAL,
  Val_Fact_Suma_Lei_2 REAL,
  Incarc_Ext_Suma_Valuta_2 REAL,
  Incarc_Ext_Moneda_2 TEXT,
  Incarc_Ext_Curs_2 REAL,
  Incarc_Ext_Rata_2 REAL,
  Incarc_Ext_Suma_Lei_2 REAL,
  Asig_Suma_Valuta_2 REAL,
  Asig_Ext_Moneda_2 TEXT,
  Asig_Ext_Curs_2 REAL,
  Asig_Ext_Rata_2 REAL,
  Asig_Ext_Suma_Lei_2 REAL,
  Alte_Cost_Suma_Valuta_2 REAL,
  Alte_Cost_Moneda_2 TEXT,
  Alte_Cost_Curs_2 REAL,
  Alte_Cost_Rata_2 REAL,
  Alte_Cost_Suma_Lei_2 REAL,
  Deduceri_Suma_Valuta_2 REAL,
  Deduceri_Moneda_2 TEXT,
  Deduceri_Curs_2 REAL,
  Deduceri_Rata_2 REAL,
  Deduceri_Suma_Lei_2 REAL,
  Descriere_articol_3 TEXT CHECK (length(Descriere_articol_3) <= 255),
  Valoare_Statistica_3 REAL,
  Total_Adunat_3 REAL,
  Val_Fact_Suma_Valuta_3 REAL,
  Val_Fact_Moneda_3 TEXT,
  Val_Fact_Curs_3 REAL,
  Val_Fact_Rata_3 REAL,
  Val_Fact_Suma_Lei_3 REAL,
  Incarc_Ext_Suma_Valuta_3 REAL,
  Incarc_Ext_Moneda_3 TEXT,
  Incarc_Ext_Curs_3 REAL,
  Incarc_Ext_Rata_3 REAL,
  Incarc_Ext_Suma_Lei_3 REAL,
  Asig_Suma_Valuta_3 REAL,
  Asig_Ext_Moneda_3 TEXT,
  Asig_Ext_Curs_3 REAL,
  Asig_Ext_Rata_3 REAL,
  Asig_Ext_Suma_Lei_3 REAL,
  Alte_Cost_Suma_Valuta_3 REAL,
  Alte_Cost_Moneda_3 TEXT,
  Alte_Cost_Curs_3 REAL,
  Alte_Cost_Rata_3 REAL,
  Alte_Cost_Suma_Lei_3 REAL,
  Deduceri_Suma_Valuta_3 REAL,
  Deduceri_Moneda_3 TEXT,
  Deduceri_Curs_3 REAL,
  Deduceri_Rata_3 REAL,
  Deduceri_Suma_Lei_3 REAL,
  Incarc_Int_Suma_valuta_1 REAL,
  Incarc_Int_Suma_valuta_2 REAL,
  Incarc_Int_Suma_valuta_3 REAL,
  Incarc_Int_Moneda_1 TEXT
) STRICT;

CREATE INDEX Articole_3_ordonare ON Articole_3 (ordonare);

-- Where the first-page texts stand in a SAD text: for each row the import
-- takes the lines between the line holding str_inceput and the line holding
-- str_sfarsit, in the column NrField names (0 left, 1 right), into the Pag_1
-- column `camp`. The markers are the box headings of the SAD as its text
-- shows them; a heading is matched without regard to case, anywhere in the
-- column.
CREATE TABLE pozitii_text (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  NrField INTEGER,
  str_inceput TEXT,
  linia_inceput INTEGER NOT NULL DEFAULT 0,
  str_sfarsit TEXT,
  linia_sfarsit INTEGER NOT NULL DEFAULT 0,
  camp TEXT
) STRICT;

INSERT INTO pozitii_text (id, NrField, str_inceput, linia_inceput, str_sfarsit, linia_sfarsit, camp) VALUES
  (1, 0, '2 Expeditor/Exportator', 0, '8 Destinatar', 0, 'Vinzator_Nume_Adresa'),
  (2, 0, '8 Destinatar', 0, '14 Declarant / Reprezentan', 0, 'Cumparator_Nume_Adresa'),
  (3, 0, '14 Declarant / Reprezentan', 0, '18 Identitatea', 0, 'Reprezentant_Nume_Adresa'),
  (4, 1, '20 Conditii de livrare', 0, '22 Moneda si valoarea total factura', 0, 'Conditia_Livrare'),
  (5, 0, '44 Mentiuni speciale', 0, '47 Calculul', 0, 'Numar_Data_Contract'),
  (6, 1, '54 Locul si data', 0, 'Semnatura si numele', 0, 'Locul_Intocmirii');
