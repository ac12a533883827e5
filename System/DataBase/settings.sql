-- The settings database, settings.mdb: one row per setting, the value always
-- stored as text. Names are looked up without regard to case.
-- The hidden key `id` is shown by no window and named by no routine.
CREATE TABLE Tbl_Setari (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nume TEXT,
  valoare TEXT
) STRICT;

INSERT INTO Tbl_Setari (nume, valoare) VALUES
  ('ElementeDeValoare', 'DA'),
  ('Fel_Comp', '0'),
  ('LastPath', ''),
  ('RotZecStatistic', '2'),
  ('Semnatura', ''),
  ('Declarant', '14');
