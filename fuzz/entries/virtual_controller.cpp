// The script of VORNA_VIRTUAL_CONTROLLER.
#include "app/keys/virtual_controller.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

// Checks less than the key script's entry does: steps left behind by a refusal and the order of
// accepted steps are not looked at, only that frames start at 1.
void fuzz_entry::virtual_controller(const uint8_t* data, size_t size)
{
    std::vector<VirtualControllerStep> steps;
    std::string error;
    if (!ParseVirtualControllerScript(std::string_view(reinterpret_cast<const char*>(data), size), steps, error)) {
        FuzzRequire(!error.empty(), "a refused controller script says why");
        return;
    }
    for (const VirtualControllerStep& step : steps)
        FuzzRequire(step.frame >= 1, "steps happen from frame 1");
}
