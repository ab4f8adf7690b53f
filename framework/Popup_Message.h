#pragma once
// The common message dialog (title, text, action, timed close). A plain dialog for now; its
// content and set-up come with the dialog's own work.
#include "framework/Popup.h"

class Popup_Message : public Popup {};
