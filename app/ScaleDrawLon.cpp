/*
 * Sets label rotation and alignment once, at construction; subclasses may override them.
 */
#include "ScaleDrawLon.h"

ScaleDrawLon::ScaleDrawLon()
{
    setLabelRotation(0.0);
    setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
