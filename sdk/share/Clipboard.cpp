/*
 * Both calls go straight to the shared application, so no text is kept here.
 */
#include "sdk/share/Clipboard.h"

#include "engine/Application.h"

void DesktopClipboard::SetText(const std::string& text) { Application::Shared().SetClipboardText(text); }

std::string DesktopClipboard::GetText() const { return Application::Shared().ClipboardText(); }
