/*
 * Replaces the rotation set by the base constructor; its alignment stays.
 */
#include "ScaleDrawLat.h"

ScaleDrawLat::ScaleDrawLat()
{
    setLabelRotation(-30.0);
}
