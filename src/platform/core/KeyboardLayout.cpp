/*
 * Loads and activates the Persian layout on Windows, and reports false on other systems.
 */
#include "platform/core/KeyboardLayout.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool ActivatePersianKeyboardLayout()
{
#ifdef Q_OS_WIN
    return LoadKeyboardLayoutW(L"00000429", KLF_ACTIVATE) != nullptr;
#else
    return false;
#endif
}
