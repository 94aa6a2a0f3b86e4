// Runs the built tool (VELLIMOR_BIN) as a child process and reads what it
// left behind.
#pragma once

#include <string>
#include <vector>

struct FToolRun
{
	int ExitCode = -1; // 128 + N when signal N ended the tool
	std::string Stdout;
	std::string Stderr;
};

// The path of the tool; empty when VELLIMOR_BIN is not set.
std::string ToolBinary();
// The path of the restore program; empty when VELLIMOR_RESTORE_BIN is not set.
std::string RestoreBinary();
// The path of the report program; empty when neither VELLIMOR_REPORT_BIN
// nor VELLIMOR_BIN is set.
std::string ReportBinary();
// Quotes Text for the shell.
std::string ShellQuote(const std::string& Text);
// The separator of the paths the tool prints: '\' for the Windows tool
// under Wine (VELLIMOR_WINE), '/' on POSIX.
std::string ToolSeparator();
// The longest folder path the sort takes: 4095 characters (PATH_MAX less
// its NUL) on POSIX, 1023 for the Windows tool.
size_t ToolMaxPath();
// Path ('/' separated) as the tool prints it, with its separator.
std::string ToolPath(const std::string& Path);
// An existing Path ('/' separated) as the tool names it whole: its real
// path, under Wine on the drive Z: that Wine gives the host's root.
std::string ToolAbsolutePath(const std::string& Path);
// The line end of the tool's log: CR LF on Windows, LF on POSIX.
std::string ToolLineEnd();
// A Win32 number as the tool's lines give it: "(3)" from the Windows tool,
// "(3: No such file or directory)" on POSIX, where the system's own text
// (SystemText) follows it.
std::string ToolErrorNumber(unsigned Code, const std::string& SystemText);
// The reason a line gives, in the words of the system the tool runs on:
// Windows under Wine, else Posix.
std::string ToolReason(const std::string& Windows, const std::string& Posix);

// Runs the tool with WorkFolder as the current folder. Arguments is shell
// text put after the program name. With Signal (a kill(1) name such as
// "INT"), the signal is sent once the log file has appeared, or, for a
// run that writes none, 300 ms after the start (the clock measurement
// keeps the tool busy for about 600 ms of its start-up). Launcher, when
// given, is shell text put before the tool (such as a command that runs it
// as another user).
FToolRun RunTool(const std::string& WorkFolder, const std::string& Arguments, const std::string& Signal = "",
	bool WritesLog = true, const std::string& Launcher = "");
// Runs Binary the same way, without a signal or a launcher.
FToolRun RunProgram(const std::string& Binary, const std::string& WorkFolder, const std::string& Arguments);

// The file's bytes, and a file of Bytes.
std::string ReadBytes(const std::string& Path);
void WriteBytes(const std::string& Path, const std::string& Bytes);

// Runs Command (shell text) in WorkFolder on a terminal of its own (script)
// and gives what the terminal received, whatever its exit status.
std::string RunOnTerminal(const std::string& WorkFolder, const std::string& Command);

// The file's lines without their ends (LF, or CR LF). ToolLineEnds tells
// whether every line ended in the tool's line end, ToolLineEnd() (a last
// line without any end counts as not).
std::vector<std::string> ReadLines(const std::string& Path, bool* ToolLineEnds = nullptr);
