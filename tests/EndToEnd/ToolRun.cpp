/*
 * Starts the built programs as child processes through generated bash scripts and hands back their
 * exit status and output, which pass through files in a scratch folder. RunTool and RunProgram
 * both end in RunBinary; arguments and launcher go into the script as raw shell text, so callers
 * quote them, while folders and binaries are quoted here. The other functions locate the programs,
 * move bytes, or give the text a test should expect, which depends on whether VELLIMOR_WINE is
 * set.
 */
#include "ToolRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "TestEnvironment.h"

// A file that cannot be opened reads as empty text; RunBinary uses this to notice a missing status
// file.
std::string ReadBytes(const std::string& Path)
{
	std::ifstream File(Path, std::ios::binary);
	std::ostringstream Text;
	Text << File.rdbuf();
	return Text.str();
}

void WriteBytes(const std::string& Path, const std::string& Bytes)
{
	// The temporary stream closes at the end of the statement, so the bytes are on file before a
	// command reads them.
	std::ofstream(Path, std::ios::binary) << Bytes;
}

std::string RunOnTerminal(const std::string& WorkFolder, const std::string& Command)
{
	FTempFolder Scratch;
	const std::string Out = Scratch / "terminal";
	// script's own record goes to /dev/null; what the terminal shows leaves through script's
	// stdout into Out.
	const std::string Shell = "cd " + ShellQuote(WorkFolder) + " && script -qec " + ShellQuote(Command) + " /dev/null >" + ShellQuote(Out) + " </dev/null";
	// The exit status is the command's: the screen tells what it did.
	(void)!std::system(Shell.c_str());
	return ReadBytes(Out);
}

std::string ToolBinary()
{
	const char* Path = std::getenv("VELLIMOR_BIN");
	return Path ? Path : "";
}

namespace
{
// Beside the tool: vellimor-restore next to vellimor, and under Wine
// vellimor-restore-wine next to vellimor-wine.
std::string ProgramBesideTool(const std::string& Program)
{
	// Splits the tool's path at its last slash: "/b/vellimor-wine" gives "/b/" and
	// "vellimor-wine", and so "/b/vellimor-restore-wine".
	const std::string Tool = ToolBinary();
	const size_t Slash = Tool.rfind('/');
	const std::string Folder = Slash == std::string::npos ? "" : Tool.substr(0, Slash + 1);
	const std::string Name = Tool.substr(Folder.size());
	if (Name.empty())
		return "";
	const std::string Wine = "-wine";
	// The size test comes first so that the subtraction cannot wrap for names shorter than the
	// suffix.
	const bool UnderWine = Name.size() > Wine.size() && Name.compare(Name.size() - Wine.size(), Wine.size(), Wine) == 0;
	return Folder + Program + (UnderWine ? Wine : "");
}
} // namespace

std::string RestoreBinary()
{
	// The variable wins; without it the program is looked for beside the tool.
	if (const char* Path = std::getenv("VELLIMOR_RESTORE_BIN"))
		return Path;
	return ProgramBesideTool("vellimor-restore");
}

std::string ReportBinary()
{
	if (const char* Path = std::getenv("VELLIMOR_REPORT_BIN"))
		return Path;
	return ProgramBesideTool("vellimor-report");
}

std::string ShellQuote(const std::string& Text)
{
	// Nothing but the quote itself is special between single quotes, so it is written as close,
	// escaped quote, reopen: it's becomes 'it'\''s'.
	std::string Result = "'";
	for (char C : Text)
		Result += C == '\'' ? std::string("'\\''") : std::string(1, C);
	return Result + "'";
}

std::string ToolSeparator()
{
	return std::getenv("VELLIMOR_WINE") ? "\\" : "/";
}

size_t ToolMaxPath()
{
	return std::getenv("VELLIMOR_WINE") ? 1023 : 4095;
}

std::string ToolPath(const std::string& Path)
{
	std::string Result = Path;
	for (char& C : Result)
		if (C == '/')
			C = ToolSeparator()[0];
	return Result;
}

std::string ToolAbsolutePath(const std::string& Path)
{
	// Resolves links first; under Wine /tmp/x then becomes Z:\tmp\x.
	const std::string Real = std::filesystem::weakly_canonical(Path).string();
	return (std::getenv("VELLIMOR_WINE") ? "Z:" : "") + ToolPath(Real);
}

std::string ToolLineEnd()
{
	return std::getenv("VELLIMOR_WINE") ? "\r\n" : "\n";
}

std::string ToolErrorNumber(unsigned Code, const std::string& SystemText)
{
	return "(" + std::to_string(Code) + (std::getenv("VELLIMOR_WINE") ? "" : ": " + SystemText) + ")";
}

std::string ToolReason(const std::string& Windows, const std::string& Posix)
{
	return std::getenv("VELLIMOR_WINE") ? Windows : Posix;
}

namespace
{
FToolRun RunBinary(const std::string& Binary, const std::string& WorkFolder, const std::string& Arguments, const std::string& Signal, bool WritesLog,
	const std::string& Launcher)
{
	// The script and the captured output live outside the work folder, so
	// the tool sees only what the test put there.
	FTempFolder Scratch;
	const std::string Out = Scratch / "stdout", Err = Scratch / "stderr", Code = Scratch / "code";
	std::string Script = "cd " + ShellQuote(WorkFolder) + " || exit 99\n";
	// A job started with & has SIGINT and SIGQUIT ignored; the program in
	// front of a console has them as the system sets them.
	if (!Signal.empty())
		Script += "env --default-signal ";
	if (!Launcher.empty())
		Script += Launcher + " ";
	Script += ShellQuote(Binary) + " " + Arguments + " >" + ShellQuote(Out) + " 2>" + ShellQuote(Err);
	if (Signal.empty())
		Script += "\necho $? >" + ShellQuote(Code) + "\n";
	else
	{
		// The log file appears with the first start-up line, after the
		// control handler is in place.
		Script += " &\nPID=$!\n";
		// Waits at most about 10 s (1000 times 0.01 s), then signals anyway. A Vellimor.log left
		// from an earlier run would end the wait at once.
		Script += WritesLog ? "for i in $(seq 1000); do [ -e Vellimor.log ] && break; sleep 0.01; done\n" : "sleep 0.3\n";
		Script += "kill -" + Signal + " $PID\nwait $PID\necho $? >" + ShellQuote(Code) + "\n";
	}
	WriteBytes(Scratch / "run.sh", Script);

	FToolRun Run;
	// The script ends with echo, so a failing program still gives 0 here; another status means the
	// script itself failed, such as 99 for a missing work folder, and ExitCode stays -1.
	if (std::system(("bash " + ShellQuote(Scratch / "run.sh")).c_str()) != 0)
		return Run;
	const std::string CodeText = ReadBytes(Code);
	Run.ExitCode = CodeText.empty() ? -1 : std::atoi(CodeText.c_str());
	Run.Stdout = ReadBytes(Out);
	Run.Stderr = ReadBytes(Err);
	return Run;
}
} // namespace

FToolRun RunTool(const std::string& WorkFolder, const std::string& Arguments, const std::string& Signal, bool WritesLog,
	const std::string& Launcher)
{
	return RunBinary(ToolBinary(), WorkFolder, Arguments, Signal, WritesLog, Launcher);
}

FToolRun RunProgram(const std::string& Binary, const std::string& WorkFolder, const std::string& Arguments)
{
	return RunBinary(Binary, WorkFolder, Arguments, "", true, "");
}

std::vector<std::string> ReadLines(const std::string& Path, bool* ToolLineEnds)
{
	const std::string Text = ReadBytes(Path);
	const bool CrLf = ToolLineEnd() == "\r\n";
	std::vector<std::string> Lines;
	// Stays true for an empty file; one line with the wrong end makes it false for the whole file.
	bool Ends = true;
	size_t Start = 0;
	while (Start < Text.size())
	{
		size_t End = Text.find('\n', Start);
		if (End == std::string::npos)
		{
			Ends = false;
			Lines.push_back(Text.substr(Start));
			break;
		}
		std::string Line = Text.substr(Start, End - Start);
		// The CR is removed on either system, so the lines compare equal and only ToolLineEnds
		// shows the difference.
		const bool Cr = !Line.empty() && Line.back() == '\r';
		if (Cr)
			Line.pop_back();
		if (Cr != CrLf)
			Ends = false;
		Lines.push_back(Line);
		Start = End + 1;
	}
	if (ToolLineEnds)
		*ToolLineEnds = Ends;
	return Lines;
}
