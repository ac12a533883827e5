-- The positions database, Pozitionare.mdb.
--
-- Pozitionare: for each layout of the complementary pages (Mod 0 to 7), the
-- position on the DVV form where each sum of the customs system belongs.
-- DVV: the positions of the form that a sum can be given, with what each is.
-- Pozitionare_Controale: moves of report controls and captions per layout,
-- read by the printing before a complementary page is printed. It is
-- delivered empty: every layout prints from its own design positions, and a
-- row naming a control that a layout does not have would stop that print.
-- Each table has a hidden key `id` that no window shows.

CREATE TABLE DVV (
  id INTEGER PRIMARY KEY,
  ID_DVV TEXT,
  Pozitie_DVV TEXT
) STRICT;

CREATE TABLE Pozitionare (
  id INTEGER PRIMARY KEY,
  ID_ASY TEXT,
  ID_DVV TEXT,
  Mod INTEGER
) STRICT;

CREATE TABLE Pozitionare_Controale (
  id INTEGER PRIMARY KEY,
  Mod INTEGER,
  Controale TEXT,
  Top_pozitie TEXT,
  Label TEXT,
  Sectiunea TEXT,
  Valoare_Label TEXT
) STRICT;

INSERT INTO DVV (ID_DVV, Pozitie_DVV) VALUES
  ('11A', 'Pretul net in moneda facturarii'),
  ('11B', 'Plati indirecte'),
  ('12', 'Total A in moneda nationala'),
  ('13A', 'Comisioane, cu exceptia comisioanelor de cumparare'),
  ('13B', 'Cheltuieli de curtaj'),
  ('13C', 'Costul containerelor si al ambalajelor'),
  ('14A', 'Materiale, componente, parti si articole similare incorporate in marfuri'),
  ('14B', 'Unelte, matrite, tipare si articole similare utilizate la producerea marfurilor'),
  ('14C', 'Materiale consumate in productia marfurilor'),
  ('14D', 'Lucrari de inginerie, creatie, design, planuri si schite'),
  ('15', 'Redevente si drepturi de licenta'),
  ('16', 'Incasari din revanzare care revin vanzatorului'),
  ('17A', 'Cheltuieli de livrare - transport'),
  ('17B', 'Cheltuieli de livrare - incarcare si manipulare'),
  ('17C', 'Cheltuieli de livrare - asigurare'),
  ('18', 'Total B'),
  ('19', 'Transport dupa sosirea la locul de introducere'),
  ('20', 'Constructie, instalare, montaj, intretinere sau asistenta tehnica dupa import'),
  ('21', 'Alte cheltuieli (de precizat)'),
  ('22', 'Taxe vamale si alte impozite datorate in Comunitate'),
  ('23', 'Total C'),
  ('24', 'Valoare declarata (A + B - C)');

-- The same starting positions for every layout; the user changes them per layout.
INSERT INTO Pozitionare (ID_ASY, ID_DVV, Mod) VALUES
  ('Valoare factura', '11A', 0),
  ('Transport extern', '17A', 0),
  ('Alte costuri', '17B', 0),
  ('Asigurare', '17C', 0),
  ('Transport intern', '19', 0),
  ('Deduceri', '21', 0),
  ('Valoare factura', '11A', 1),
  ('Transport extern', '17A', 1),
  ('Alte costuri', '17B', 1),
  ('Asigurare', '17C', 1),
  ('Transport intern', '19', 1),
  ('Deduceri', '21', 1),
  ('Valoare factura', '11A', 2),
  ('Transport extern', '17A', 2),
  ('Alte costuri', '17B', 2),
  ('Asigurare', '17C', 2),
  ('Transport intern', '19', 2),
  ('Deduceri', '21', 2),
  ('Valoare factura', '11A', 3),
  ('Transport extern', '17A', 3),
  ('Alte costuri', '17B', 3),
  ('Asigurare', '17C', 3),
  ('Transport intern', '19', 3),
  ('Deduceri', '21', 3),
  ('Valoare factura', '11A', 4),
  ('Transport extern', '17A', 4),
  ('Alte costuri', '17B', 4),
  ('Asigurare', '17C', 4),
  ('Transport intern', '19', 4),
  ('Deduceri', '21', 4),
  ('Valoare factura', '11A', 5),
  ('Transport extern', '17A', 5),
  ('Alte costuri', '17B', 5),
  ('Asigurare', '17C', 5),
  ('Transport intern', '19', 5),
  ('Deduceri', '21', 5),
  ('Valoare factura', '11A', 6),
  ('Transport extern', '17A', 6),
  ('Alte costuri', '17B', 6),
  ('Asigurare', '17C', 6),
  ('Transport intern', '19', 6),
  ('Deduceri', '21', 6),
  ('Valoare factura', '11A', 7),
  ('Transport extern', '17A', 7),
  ('Alte costuri', '17B', 7),
  ('Asigurare', '17C', 7),
  ('Transport intern', '19', 7),
  ('Deduceri', '21', 7);
