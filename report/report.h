// The report writer: report-form files and report output.
#pragma once

#include "report/report_command.h"
#include "report/report_form.h"
#include "report/report_form_file.h"
