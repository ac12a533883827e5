#pragma once
// Qt's own dialogs and buttons in Romanian, whatever language the desktop
// speaks. Called once, right after the application object is made.
bool Dialogurile_Qt_In_Romana();
