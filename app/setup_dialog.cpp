/*
 * Always returns -1 and leaves the settings as they were.
 */
#include "app/setup_dialog.h"

int RunSetupDialog(StartupSettings& settings)
{
    (void)settings;
    return -1;
}
