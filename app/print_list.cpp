/*
 * Runs a report form over the table and sends it to the screen, the printer or a file. PrintList
 * first makes sure there are records and a readable form, then takes the destination from
 * ChooseDestination as option text and joins it to the form name for report::ReportForm. A typed
 * file name goes through OutputFileName both when it is validated and when it is used, so the name
 * checked is the name written. TypedName carries it between the input field and the validation
 * function, which takes no arguments.
 */
#include "app/print_list.h"

#include "app/catalogue_record.h"
#include "app/engine_errors.h"
#include "app/install_settings.h"
#include "app/table_view.h"
#include "forms/colors.h"
#include "forms/get_fields.h"
#include "forms/picture.h"
#include "forms/read_gets.h"
#include "forms/say.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "report/report_form.h"
#include "screen/box.h"
#include "screen/menu.h"
#include "screen/menu_state.h"
#include "screen/message_box.h"
#include "screen/progress.h"
#include "screen/window_stack.h"
#include "support/printer_status.h"
#include "support/text.h"
#include "table/navigation.h"
#include "table/valid_file_name.h"

namespace app {
namespace {

// The name typed in the destination box.
ShortText<12> TypedName;

// A file that can be opened for reading, here or in the data directory.
bool Readable(const std::string& name) {
  platform::FileSystem& files = platform::Current().files();
  platform::FileHandle handle = platform::kNoHandle;
  if (files.Open(name, platform::Access::kRead, platform::Share::kDenyNone, handle) != 0) {
    return false;
  }
  // Closed at once: the report writer is given the name, not this handle.
  files.Close(handle);
  return true;
}

void BadNameMessage() {
  platform::Platform& p = platform::Current();
  p.speaker().Sound(440);
  // The tone lasts until NoSound, so this pause sets its length.
  p.clock().Sleep(20);
  p.speaker().NoSound();
  screen::MessageBox("Falscher Dateiname.;Bitte eine Taste... CENTERTEXT", "");
}

}  // namespace

// Assigns the whole list, so repeated calls do not make it grow. CheckOutputFileName calls it too
// and does not depend on PrintList having run.
void ProtectCatalogueFiles() {
  report::ProtectedFileNames = {"KAMBRI.LST",  "KAMBRI2.LST", "KAMBRI3.LST",    "KAMBRI4.LST",
                                "KAMBRI5.LST", "KAMBRI.MSK",  kInstallFileName, "COLOR.LIB",
                                "MONO.LIB",    "EDITOR.HLP"};
}

// "LISTE" becomes "LISTE.TXT"; "URLAUB2024" grows to 14 characters and is cut to "URLAUB2024.T". A
// blank name would become ".TXT", so callers test for empty input first.
std::string OutputFileName(const std::string& typed) {
  std::string name = support::TrimRight(typed);
  if (name.find('.') == std::string::npos) name += ".TXT";
  if (name.size() > 12) name.resize(12);
  return name;
}

bool CheckOutputFileName() {
  const std::string typed = support::TrimRight(TypedName.str());
  // An empty name passes so that the field can be left; ChooseDestination then returns no
  // destination.
  if (typed.empty()) return true;
  const std::string name = OutputFileName(typed);
  ProtectCatalogueFiles();
  if (table::ValidFileName(name) && !report::ProtectedFileName(name)) return true;
  BadNameMessage();
  return false;
}

std::string ChooseDestination() {
  screen::PushMenu();
  screen::PushWindow(39, 10, 79, 15);
  screen::ExplodeBox(39, 10, 76, 15, 2, "");
  forms::Say(42, 11, "1. Bildschirmausgabe");
  forms::Say(42, 12, "2. Ausgabe auf den Drucker");
  forms::Say(42, 13, "3. In eine Datei schreiben");
  screen::RunMenu(40, 11, 75, 13, 0, 7);
  std::string result;
  switch (screen::ChoiceNumber) {
    case 1:
      result = "TO SCREEN";
      break;
    case 2:
      result = "TO PRINT";
      break;
    case 3: {
      // Starts blank, so a name from an earlier call is not offered again.
      TypedName = ShortText<12>{};
      forms::SayGet(42, 14, "Dateiname: ", &TypedName, forms::kGetText, 12, 0);
      forms::PICTURE("@!");
      forms::SetValid(CheckOutputFileName);
      forms::ReadGets();
      const std::string typed = support::TrimRight(TypedName.str());
      // Esc or an empty name leaves result empty, and PrintList then prints nothing.
      if (!typed.empty() && forms::GetsExitCode != forms::kGetsEscape) {
        const std::string name = OutputFileName(typed);
        // From here ReportFileName names the output, no longer the form, which is why PrintList
        // passes form_file to the report.
        ReportFileName = name;
        // Quoted, so that no word of the name is read as an option.
        result = "TO FILE \"" + name + "\"";
        forms::Say(60, 15, name);
      }
      break;
    }
    default:
      break;
  }
  // An empty ChoiceText overrules whatever the switch has set.
  if (screen::ChoiceText.empty()) result.clear();
  screen::ClearWindowStack();
  screen::PopMenu();
  return result;
}

void PrintList(const std::string& form_file) {
  forms::PushColors();
  forms::SetColors(7, 1, 1, 7);
  forms::SetActiveGetColor(1, 7);
  ProtectCatalogueFiles();
  // The conditions are tried in order: no records, unreadable form, no destination. ReportFileName
  // takes the form's name before the file is tested, so it is set even when the form is missing.
  if (table::RecCount() == 0) {
    TableEmptyMessage();
  } else if (ReportFileName = form_file; !Readable(form_file)) {
    screen::MessageBox(
        "Die Datei " + form_file + " wurde nicht gefunden.;" + "Bitte eine Taste... CENTERTEXT",
        "");
  } else if (const std::string destination = ChooseDestination(); !destination.empty()) {
    const bool to_screen = destination == "TO SCREEN";
    if (to_screen) {
      // Pushed only now, because ChooseDestination clears the window stack before it returns.
      screen::PushWindow(1, 1, 80, 25);
    } else {
      screen::StartProgress();
    }
    // Saved before GoTop moves to the first record of the report.
    const std::int32_t record = table::RecNo();
    table::GoTop();
    // The configured port (only LPT1-LPT4; any other setting is LPT1).
    const std::string printer =
        " PRINTER=LPT" + std::to_string(support::PrinterPortNumber(Settings.PrinterPort));
    // For example: KAMBRI2.LST TO FILE "LISTE.TXT" PRINTER=LPT1. The printer option is passed for
    // every destination.
    report::ReportForm(form_file + " " + destination + printer);
    EngineFailed();
    // Reached after a failed report too, so the earlier record becomes current again either way.
    table::GO(record);
    EngineFailed();
    if (to_screen) {
      screen::PopWindow();
    } else {
      screen::EndProgress();
    }
  }
  // No branch above returns early, so the colours pushed at the start are taken off on every path.
  forms::PopColors();
}

}  // namespace app
