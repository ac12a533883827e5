#pragma once
class QWidget;

// Selects the whole text of an input field (QLineEdit, a spin box, a text
// edit, or a widget holding one as its focus proxy), so typing replaces it.
void Selecteaza_Tot_Textul(QWidget *field);

// For a field that selects its whole text when it receives the focus: a mouse
// click that gives it the focus keeps that selection (the press and release of
// the click would otherwise put the cursor where the mouse is), so that typing
// after the click replaces the text as it does after Tab, Enter or a switch of
// windows. Clicks into a field that already has the focus place the cursor as
// usual. The field keeps this until it is destroyed.
void Pastreaza_Selectia_La_Clic(QWidget *field);
