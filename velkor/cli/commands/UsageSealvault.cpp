// Usage of the Sealvault commands. The examples show placeholders where
// passwords and keys go, never sample secrets.
#include "velkor/cli/commands/Usages.h"

namespace velkor::cli::usage {

namespace {

void roleAndPassword(UsageText& t) {
  t.param("USERROLE", "the account on whose rights the operation runs: crypto or user")
      .param("PASSWORD", "that account's password; when left out, the command asks for it");
}

void masterKeyWarning(UsageText& t) {
  t.blank()
      .line(" The master key cannot be displayed or read back once set. Record it: data")
      .line(" encrypted under a lost master key may become inaccessible.");
}

}  // namespace

std::string sealvault(const UsageContext&) {
  UsageText t;
  t.usage(
       "SEALVAULT <Controller#> SETUP manual MODE <enable <ACCEPT <yes | no> > | disable>  "
       "KEYMANAGEMENTMODE local MIXEDVOLUMES <enable | disable> MASTERKEY <masterkeystring> "
       "USERROLE crypto [PASSWORD <crypto password>] [nologs]")
      .usage(
          "SEALVAULT <Controller#> MODE <enable <ACCEPT <yes | no> > | disable> USERROLE "
          "<crypto | user> [PASSWORD <crypto/user password>] [nologs]")
      .usage(
          "SEALVAULT <Controller#> ENCODE ARRAY <array#> DATA <preserve/discard> USERROLE "
          "<crypto | user> [PASSWORD <crypto/user password>] [nologs]")
      .usage(
          "SEALVAULT <Controller#> ENCODE LOGICALDRIVE <logicaldrive#> DATA "
          "<preserve/discard> USERROLE <crypto | user> [PASSWORD <crypto/user password>] "
          "[nologs]")
      .usage("SEALVAULT <Controller#> SHOW certificate [nologs]")
      .example(
          "VELKOR SEALVAULT 1 SETUP manual MODE enable ACCEPT yes KEYMANAGEMENTMODE local "
          "MIXEDVOLUMES enable MASTERKEY <masterkey> USERROLE crypto")
      .example("VELKOR SEALVAULT 1 SHOW certificate");
  t.separator().description(
      "Sets up the Sealvault feature, toggles it and encodes existing logical drives.");
  t.param("SETUP manual", "sets the feature up with every parameter given on the line")
      .param("MODE", "enables or disables Sealvault; enabling takes ACCEPT yes (the user")
      .more("accepts the certificate of use) or no (refuses it)")
      .param("KEYMANAGEMENTMODE", "local selects local key management")
      .param("MIXEDVOLUMES", "enables or disables the mixing of encrypted and plaintext")
      .more("logical drives")
      .param("MASTERKEY", "sets the master key: 10 to 32 characters in local key-management")
      .more("mode")
      .param("ENCODE", "encrypts an existing plaintext array or logical drive; DATA")
      .more("preserve keeps the data (the conversion takes longer), discard")
      .more("drops it")
      .param("SHOW certificate", "displays the certificate of use");
  roleAndPassword(t);
  masterKeyWarning(t);
  return t.str();
}

std::string sealvaultAccounts(const UsageContext&) {
  UsageText t;
  t.usage(
       "SEALVAULTACCOUNTS <Controller#> CHANGEPASSWORD USERROLE <crypto | user> [OLDPASSWORD "
       "<crypto/user password> NEWPASSWORD <crypto/user password>] [nologs]")
      .usage(
          "SEALVAULTACCOUNTS <Controller#> CREATEUSER [CRYPTOPASSWORD <crypto password> "
          "USERPASSWORD <user password>] [nologs]")
      .usage(
          "SEALVAULTACCOUNTS <Controller#> SETRECOVERYPARAM QUESTION <\"question\"> ANSWER "
          "<\"answer\"> USERROLE crypto [PASSWORD <crypto password>] [nologs]")
      .usage("SEALVAULTACCOUNTS <Controller#> RECOVERPASSWORD SHOW question [nologs]")
      .usage(
          "SEALVAULTACCOUNTS <Controller#> RECOVERPASSWORD ANSWER <\"answer\"> USERROLE crypto "
          "[NEWPASSWORD <crypto password>] [nologs]")
      .example("VELKOR SEALVAULTACCOUNTS 1 CHANGEPASSWORD USERROLE crypto")
      .example("VELKOR SEALVAULTACCOUNTS 1 RECOVERPASSWORD SHOW question");
  t.separator().description(
      "Changes account passwords, creates the user account, and sets and uses the "
      "password-recovery parameters.");
  t.param("CHANGEPASSWORD", "replaces an account's password (OLDPASSWORD, NEWPASSWORD)")
      .param("CREATEUSER", "creates the user account with the crypto account")
      .more("(CRYPTOPASSWORD) and gives it USERPASSWORD")
      .param("SETRECOVERYPARAM", "sets the recovery question, 16 to 256 ASCII characters, and")
      .more("answer, 16 to 64 ASCII characters, case-sensitive, with which a")
      .more("forgotten crypto password can be replaced")
      .param("RECOVERPASSWORD", "SHOW question shows the stored question; ANSWER sets a new")
      .more("crypto password (NEWPASSWORD) when the answer matches");
  roleAndPassword(t);
  return t.str();
}

std::string sealvaultKey(const UsageContext&) {
  UsageText t;
  t.usage(
       "SEALVAULTKEY <Controller#> CHANGEMASTERKEY <masterkey> USERROLE <crypto | user> "
       "[PASSWORD <crypto/user password>] [nologs]")
      .usage(
          "SEALVAULTKEY <Controller#> REKEY ARRAY <array#> USERROLE <crypto | user> [PASSWORD "
          "<crypto/user password>] [nologs]")
      .usage(
          "SEALVAULTKEY <Controller#> REKEY LOGICALDRIVE <logicaldrive# | ALL> USERROLE "
          "<crypto | user> [PASSWORD <crypto/user password>] [nologs]")
      .usage(
          "SEALVAULTKEY <Controller#> IMPORT MASTERKEY <masterkey> USERROLE <crypto | user> "
          "[PASSWORD <crypto/user password>] [nologs]")
      .example("VELKOR SEALVAULTKEY 1 REKEY LOGICALDRIVE ALL USERROLE crypto");
  t.separator().description("Master-key and data-key operations.");
  t.param("CHANGEMASTERKEY", "replaces the master key: 10 to 32 ASCII characters in local")
      .more("key-management mode, 1 to 64 in remote key-management mode")
      .param("REKEY", "makes the controller generate a new key for the array, the")
      .more("logical drive or ALL logical drives")
      .param("IMPORT MASTERKEY", "gives the controller the master key under which a logical")
      .more("drive moved from another controller was encrypted; a logical")
      .more("drive encrypted with a remote key server cannot be moved to a")
      .more("controller in local key-management mode");
  roleAndPassword(t);
  masterKeyWarning(t);
  return t.str();
}

}  // namespace velkor::cli::usage
