#pragma once
// A job's report carried over to the dialog that shows it: queued to the
// dialog's (the main) thread, where it runs with the job's number so that the
// dialog can drop the reports of a job it no longer shows. Queued calls to
// one object from one thread arrive in the order they were made; an error in
// one is shown in an error box.

#include <QMetaObject>

#include "ui/Application.h"

namespace orvanta {

template <typename Form, typename Change>
void QueueToForm(Form& Target, int Job, Change Call) {
    Form* form = &Target;
    QMetaObject::invokeMethod(
        form, [form, Job, Call] { RunHandler([&] { Call(*form, Job); }); }, Qt::QueuedConnection);
}

}  // namespace orvanta
