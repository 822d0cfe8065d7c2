/*
 * Keeps the handler in a function-local static, built on first use, and tests it on each exec().
 */
#include "MessageBoxRunner.h"

#include <QMessageBox>

MessageBoxRunner::Handler &MessageBoxRunner::handler()
{
    static Handler h;
    return h;
}

int MessageBoxRunner::exec(QMessageBox &box)
{
    if (handler())
        return handler()(box);
    return box.exec();
}

void MessageBoxRunner::setHandler(Handler h)
{
    handler() = std::move(h);
}
