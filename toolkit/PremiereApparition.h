// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;

/// Runs construire once, when widget is first shown and before it is painted: for controls that
/// nothing reads or changes before they can be seen, so that loading their window costs nothing
/// for them. The controls it places anywhere in widget are shown as if they had been there from
/// the start: those on a part that is shown now at once, the others when their part is.
void construireALaPremiereApparition(QWidget *widget, std::function<void()> construire);
