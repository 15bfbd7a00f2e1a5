/* A grammar whose generated token numbers are out of date: TOKEN_CPID_HELP is
   1 in Tokens.csv. The test tolmar_grammar_tokens_stale expects the check to
   refuse it. */
/* Token numbers: generated from Tokens.csv by tools/gen/grammar_tokens.py --write. */
%token TOKEN_CPID_HELP 2
/* End of the generated token numbers. */
