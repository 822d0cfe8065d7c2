/*
 * Reads the correction switches into an int array, 1 for "On" and 0 for "Off", through key entries
 * that the shared settings reader fills.
 */
#include "CAI2ParameterFile.h"

#include <string.h>

/* "CAI2_ImageProcessSetting.txt": twelve switches, each "On" or "Off". */
int CAI2ReadImageProcessSetting(const char *path, int switches[CAI2_PROCESS_SWITCH_NUM])
{
    static const CAI2KeyFileStyle style = { "../tlk/src/CAI2/CAI2ReadImageProcessSetting", 60, 0,
                                            CAI2_INVALID_PROCESS, "setting" };
    static const char *const keys[CAI2_PROCESS_SWITCH_NUM] = {
        "B1.saturationCorrection",  "B1.strayLightCorrection",  "B1.outbandStrayLightCorrection",
        "B1.B1B6crossTalkCorrection", "B6.saturationCorrection", "B6.strayLightCorrection",
        "B6.outbandStrayLightCorrection", "B6.B1B6crossTalkCorrection", "B5.chCrossTalkCorrection",
        "B5.strayLightCorrection",  "B10.chCrossTalkCorrection", "B10.strayLightCorrection"
    };
    CAI2KeyEntry entries[CAI2_PROCESS_SWITCH_NUM];
    int i;

    /* The reader does not clear destinations. The size is spelled out because switches is a
       pointer here. */
    memset(switches, 0, sizeof(int) * CAI2_PROCESS_SWITCH_NUM);
    /* Index i ties a key to its switch, so the order of keys fixes the meaning of the array. */
    for (i = 0; i < CAI2_PROCESS_SWITCH_NUM; ++i)
        entries[i] = (CAI2KeyEntry){ keys[i], CAI2_KEY_ON_OFF, 1, 0, &switches[i], 0 };
    return CAI2_ReadKeyFile(path, &style, entries, CAI2_PROCESS_SWITCH_NUM);
}
