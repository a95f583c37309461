// Printer ports, speaker and environment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// BIOS printer status bits (INT 17h).
enum PrinterStatus : std::uint8_t {
  kPrinterTimeout = 0x01,
  kPrinterIoError = 0x08,
  kPrinterSelected = 0x10,
  kPrinterOutOfPaper = 0x20,
  kPrinterAck = 0x40,
  kPrinterNotBusy = 0x80,
};

// LPT1-LPT4 as ports 0-3.
class Printers {
 public:
  virtual ~Printers() = default;
  // BIOS service 02h: status of the port.
  virtual std::uint8_t Status(int port) = 0;
  // BIOS service 00h: prints one byte, returns the status afterwards.
  virtual std::uint8_t Print(int port, std::uint8_t byte) = 0;
  // BIOS service 01h: initialises the port, returns its status.
  virtual std::uint8_t Initialize(int port) = 0;
  // One byte of a printer control sequence (ESC codes, a form's control
  // strings): sent like Print, except that a text-mode port drops it, so
  // that no port has to guess where a sequence ends.
  virtual std::uint8_t PrintControl(int port, std::uint8_t byte) = 0;
  // Ends a print job on the port: what is buffered is delivered and the
  // destination closed (a command is waited for); the next byte opens it
  // again. 0, or the DOS error of a delivery that failed at the end
  // (kDeviceWriteFault for a command that exits non-zero).
  virtual int Close(int port) = 0;
  // Whether the port is a text printer (see MakeHostPrinters): the
  // printer's national characters do not apply there.
  virtual bool TextMode(int port) = 0;
};

// Host ports: destination from KAMBRI_LPT1..4 (a device path, a file, or
// "|command args" run without a shell); unset: the file LPT<n>.PRN in the
// current directory. A destination that cannot be opened is not selected.
// KAMBRI_LPTn_MODE=text makes a command destination a text printer: the
// bytes are converted from code page 437 to UTF-8, control bytes other than
// line end, carriage return, tab and form feed are dropped, and so is every
// PrintControl byte. Files and devices always receive the bytes unchanged.
std::unique_ptr<Printers> MakeHostPrinters();

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
};

class Environment {
 public:
  virtual ~Environment() = default;
  // Empty when unset.
  virtual std::string Get(const std::string& name) = 0;
  // DOS country code (country information); from the locale on the host
  // (de 49, fr 33, es 34, it 39, en_GB 44, otherwise 1).
  virtual int CountryCode() = 0;
  // DOS version, major * 100 + minor: 622.
  int DosVersion() const { return 622; }
};

// The host's environment variables and locale.
std::unique_ptr<Environment> MakeHostEnvironment();
// The country code for a locale name such as "de_DE.UTF-8".
int CountryFromLocale(const std::string& locale);

}  // namespace platform
