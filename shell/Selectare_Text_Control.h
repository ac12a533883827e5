#pragma once
class QWidget;

// Selects the whole text of an input field (QLineEdit, a spin box, a text
// edit, or a widget holding one as its focus proxy), so typing replaces it.
void Selecteaza_Tot_Textul(QWidget *field);
