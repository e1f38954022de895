// SPDX-License-Identifier: MIT
#pragma once

// Every subcommand of talvenik-cli, one line each, in the order the help
// lists them: X(word the user types, function that describes its command
// line, function that runs it, one-line summary). A new subcommand is one
// line here plus its own source file; commands.cpp declares and lists every
// function named here, and the shell completions are made from that list.
#define TALVENIK_CLI_COMMANDS(X)                                                                   \
    X("id", DescribeIdCommand, RunIdCommand, "Print the section ID of each name")                  \
    X("explain", DescribeExplainCommand, RunExplainCommand,                                        \
      "Show what each character of a name adds to its ID")                                         \
    X("plan", DescribePlanCommand, RunPlanCommand,                                                 \
      "Suggest small edits of a name that give it another ID")                                     \
    X("item", DescribeItemCommand, RunItemCommand, "Find which IDs drop a rare item, and where")   \
    X("sheet", DescribeSheetCommand, RunSheetCommand,                                              \
      "List the data sheet's categories, or print one")                                            \
    X("elements", DescribeElementsCommand, RunElementsCommand,                                     \
      "Print the element list's weapon specials")                                                  \
    X("help", DescribeHelpCommand, RunHelpCommand, "Show the help of talvenik-cli or of a command")
