/* Object-path grammar: the command language of the program. Rule actions
 * fill the command object through the helpers of GrammarActions.h. */
%define api.prefix {top}
%define api.pure full
%define api.value.type {char*}
%define parse.error custom
%param {tolmar::ScannerHandle scanner}

%code requires {
#include "tolmar/grammar/ScannerState.h"
}

%code {
#include <cstdlib>
#include <string>

#include "tolmar/grammar/GrammarActions.h"
#include "tolmar/grammar/ParserSupport.h"

#define YYINITDEPTH 2000
#define YYMAXDEPTH 2000

using namespace tolmar::actions;

namespace {
// Set when the scanner handed over a word that the keyword table maps to
// the parser's own error symbol; the report then names it.
bool errorWordSeen = false;
}  // namespace

// A failed check in an action: its message, then the parse fails as on a
// syntax error, with no second message.
#define CHECK_OR_FAIL(ok, message)                   \
  do {                                               \
    if (!(ok)) {                                     \
      tolmar::reportParseError(scanner, (message));  \
      YYERROR;                                       \
    }                                                \
  } while (0)

// One option per number of a range. The check runs after each number and
// may use n_ (the number) and count_ (options of the key so far).
#define EXPAND_RANGE(text, key, check, message)      \
  do {                                               \
    long low_, high_;                                \
    splitRange((text), &low_, &high_);               \
    int count_ = countOfKey(key);                    \
    for (long n_ = low_; n_ <= high_; ++n_) {        \
      addNumber((key), n_);                          \
      ++count_;                                      \
      CHECK_OR_FAIL(!(check), (message));            \
    }                                                \
  } while (0)

// The same with the check before each number.
#define EXPAND_RANGE_CHECK_FIRST(text, key, check, message) \
  do {                                               \
    long low_, high_;                                \
    splitRange((text), &low_, &high_);               \
    int count_ = countOfKey(key);                    \
    for (long n_ = low_; n_ <= high_; ++n_) {        \
      CHECK_OR_FAIL(!(check), (message));            \
      addNumber((key), n_);                          \
      ++count_;                                      \
    }                                                \
  } while (0)

static int toplex(TOPSTYPE* value, tolmar::ScannerHandle scanner) {
  int token = tolmar::scanNextToken(value, scanner);
  if (token == 256) {
    errorWordSeen = true;
    return 1011;  // beyond the vocabulary: the undefined symbol
  }
  return token;
}

static void toperror(tolmar::ScannerHandle scanner, const char* message) {
  tolmar::reportParseError(scanner, message);
}

static bool drivesWithinLimits() {
  return countOfKey(TOKEN_OBJ_PD) <= 255 && countOfKey(TOKEN_OBJ_ENCLOSURE) <= 65535;
}

// The decimal text of a number, alive until the pass ends.
static char* numberText(int n) { return tolmar::parserTextCopy(std::to_string(n)); }

static void resetDriveCounter() { tolmar::parseState().driveCounter = 0; }

// The verb and command id of every help request, then its closing tag.
static void helpRequest(int closingTag) {
  setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
  addNumber(TOKEN_HELP_TAG, closingTag);
}

static void helpTag(int tokenNumber) { addNumber(TOKEN_HELP_TAG, tokenNumber); }
static void helpOption(int key, int tokenNumber) { addNumber(key, tokenNumber); }
}

/* Token numbers: generated from Tokens.csv by tools/gen/grammar_tokens.py --write. */
%token TOKEN_CPID_HELP 1
%token TOKEN_CPID_ADD_VD 2
%token TOKEN_CPID_SHOW_DG 3
%token TOKEN_CPID_DEL_VD 4
%token TOKEN_CPID_SHOW_FREESPACE 5
%token TOKEN_CPID_CTRL_RESUME 6
%token TOKEN_CPID_CTRL_EVNT_INFO 7
%token TOKEN_CPID_CTRL_STOP 8
%token TOKEN_CPID_CTRL_SUSPEND 9
%token TOKEN_CPID_CTRL_START 10
%token TOKEN_CPID_CREATE_VD 11
%token TOKEN_CPID_CTRL_INFO 12
%token TOKEN_CPID_SHOW_CONFIG 13
%token TOKEN_CPID_SYSTEM_SHOW 14
%token TOKEN_CPID_SHOW_DRIVE_INFO 15
%token TOKEN_CPID_ADD_HSP_DRIVE 16
%token TOKEN_CPID_DELETE_HSP_DRIVE 17
%token TOKEN_CPID_SHOW_DRV_OPER_STAT 18
%token TOKEN_CPID_START_DRV_OPERATION 19
%token TOKEN_CPID_STOP_DRV_OPERATION 20
%token TOKEN_CPID_PAUSE_DRV_OPERATION 21
%token TOKEN_CPID_CTRL_BBUMFG 22
%token TOKEN_CPID_CTRL_CONNECTORMODE 23
%token TOKEN_CPID_RESUME_DRV_OPERATION 24
%token TOKEN_CPID_SHOW_ENCL_INFO 25
%token TOKEN_CPID_SHOW_VD_INFO 26
%token TOKEN_CPID_SET_CTRL_PROPS 27
%token TOKEN_CPID_CTRL_STATE 28
%token TOKEN_CPID_CTRL_BBUINFO 29
%token TOKEN_CPID_CTRL_BBUSET 30
%token TOKEN_CPID_CTRL_EXPINFO 31
%token TOKEN_CPID_FOREIGN 32
%token TOKEN_CPID_SET_DRV_STATE 33
%token TOKEN_CPID_REPLACE_MISSING_DRV 34
%token TOKEN_CPID_SET_VD_PROPERTY 35
%token TOKEN_CPID_SET_DG_PROPERTY 36
%token TOKEN_CPID_START_VD_OPERATION 37
%token TOKEN_CPID_STOP_VD_OPERATION 38
%token TOKEN_CPID_SUSPEND_VD_OPERATION 39
%token TOKEN_CPID_RESUME_VD_OPERATION 40
%token TOKEN_CPID_CTRL_TRMLOG 41
%token TOKEN_CPID_CTRL_DQLOG 42
%token TOKEN_CPID_CTRL_SCRTY 43
%token TOKEN_CPID_VD_EXPANSION 44
%token TOKEN_CPID_PD_FW_DOWNLOAD 45
%token TOKEN_CPID_PRESERVED_CACHE 46
%token TOKEN_CPID_CTRL_SWALL 47
%token TOKEN_CPID_FLUSH_CACHE 48
%token TOKEN_CPID_CTRL_FLASHERASE 49
%token TOKEN_CPID_CTRL_RESTART 50
%token TOKEN_CPID_CTRL_RESET_PHY_ERROR 51
%token TOKEN_CPID_CTRL_LS 52
%token TOKEN_CPID_CTRL_TRANSFORM 53
%token TOKEN_CPID_SET_SASADDRESS 54
%token TOKEN_CPID_CTRL_SHUTDOWN 55
%token TOKEN_CPID_CTRL_START_DIAG 56
%token TOKEN_CPID_FACTORY_CONFIG_PAGE 57
%token TOKEN_CPID_FACTORY_HWDEVICE_PAGE 58
%token TOKEN_CPID_SUBOEMID 59
%token TOKEN_CPID_SET_FACTORY_DEFAULTS 60
%token TOKEN_CPID_SET_FACTORY_SETTINGS 61
%token TOKEN_CPID_CTRL_GET_FACTORY_SETTINGS 62
%token TOKEN_CPID_CTRL_SET_FACTORY_SETTINGS 63
%token TOKEN_CPID_CTRL_COMPARE_FACTORY_SETTINGS 64
%token TOKEN_CPID_BBU_RETENTIONTEST 65
%token TOKEN_CPID_MFGSETTINGS 66
%token TOKEN_CPID_PNPID_SETTINGS 67
%token TOKEN_CPID_FACTORY_SET_PCILINKSPPED 68
%token TOKEN_CPID_BBMT 69
%token TOKEN_CPID_NVRAM 70
%token TOKEN_CPID_CTRL_MEM_SCRUB 71
%token TOKEN_CPID_DG_MIRROR 72
%token TOKEN_CPID_GG_FLASH 73
%token TOKEN_CPID_GET_IMAGE 74
%token TOKEN_CPID_SET_IMAGE 75
%token TOKEN_CPID_CTRL_ERASE 76
%token TOKEN_CPID_SET_PERSONALITY 77
%token TOKEN_CPID_SHOW_EPD_INFO 78
%token TOKEN_CPID_COLINFO 79
%token TOKEN_CPID_SET_CONSIST_VD_PROPERTY 80
%token TOKEN_CPID_CTRL_TEST 81
%token TOKEN_CPID_SHOW_MFG 82
%token TOKEN_CPID_SET_VPD 83
%token TOKEN_CPID_GET_VPD 84
%token TOKEN_CPID_GET_SBR 85
%token TOKEN_CPID_SHOW_IT_VPD 86
%token TOKEN_CPID_SET_PERSISTENTPAGE 87
%token TOKEN_CPID_COMPONENT_CTRL_FWFLASH 88
%token TOKEN_CPID_SET_SK_VPD 89
%token TOKEN_CPID_CTRL_PRFL_INFO 90
%token TOKEN_CPID_CTRL_MW_ALILOG 91
%token TOKEN_CPID_SET_GET_CONFIG 92
%token TOKEN_CPID_QV_CTRL_ERASE 93
%token TOKEN_CPID_OOBINFO 94
%token TOKEN_CPID_SYSTEM_GET 95
%token TOKEN_CPID_GET_NON_OP_IMAGE 96
%token TOKEN_CPID_SC_NVRAM 97
%token TOKEN_CPID_CTRL_MCINFO 98
%token TOKEN_CPID_SC_DRIVE_AUTH 99
%token TOKEN_CPID_FWREGION 100
%token TOKEN_CPID_DIAG_OPTIONS 101
%token TOKEN_CPID_DPM 102
%token TOKEN_CPID_NVME_ERROR_HANDLER 103
%token TOKEN_CPID_SET_ENCL_INFO 104
%token TOKEN_CPID_CTRL_FWFLASH 105
%token TOKEN_CPID_COMPLETE_CTRL_FWFLASH 106
%token TOKEN_CPID_CTRL_FWPAKFLASH 107
%token TOKEN_CPID_LD_VFMAP 109
%token TOKEN_CPID_CTRL_PHYINFO 110
%token TOKEN_CPID_CTRL_LANEINFO 111
%token TOKEN_CPID_STATDUMP 112
%token TOKEN_CPID_SET_CTRL_PROP_FACT 113
%token TOKEN_CPID_SPDM_SECURITY 114
%token TOKEN_CPID_DIAG_BUFF 115
%token TOKEN_DPMSTAT 116
%token TOKEN_SECUREERASE 118
%token TOKEN_CLIVERSION 120
%token TOKEN_TIERVANE 126
%token TOKEN_SHOW 131
%token TOKEN_ADD 132
%token TOKEN_DEL 133
%token TOKEN_HELP 134
%token TOKEN_HELP_MWCLI 135
%token TOKEN_SUSPEND 136
%token TOKEN_FLUSH 137
%token TOKEN_FLASHERASE 140
%token TOKEN_TRANSFORM 142
%token TOKEN_HW_DEVICE 143
%token TOKEN_PCI_SET_LINKSPEED 144
%token TOKEN_START 145
%token TOKEN_STOP 146
%token TOKEN_SET 147
%token TOKEN_GET 148
%token TOKEN_DB 149
%token TOKEN_RESUME 150
%token TOKEN_PAUSE 151
%token TOKEN_DELETE 152
%token TOKEN_COMPARE 153
%token TOKEN_DOWNLOAD 154
%token TOKEN_HELP_SHT 156
%token TOKEN_ADPEVENTLOG 157
%token TOKEN_APPLY 158
%token TOKEN_INSERT 159
%token TOKEN_RESTART 161
%token TOKEN_RESET 162
%token TOKEN_SHUTDOWN 163
%token TOKEN_IMPORT 164
%token TOKEN_Q_MARK 165
%token TOKEN_VERIFY 166
%token TOKEN_SPLIT 171
%token TOKEN_ERASE 174
%token TOKEN_PF 175
%token TOKEN_VF 176
%token TOKEN_DIRECTPDMAPPING 177
%token TOKEN_PERFMON 178
%token TOKEN_OFFSET 179
%token TOKEN_NUMBYTES 180
%token TOKEN_STOPONERROR 181
%token TOKEN_BYPASSERROR 182
%token TOKEN_CONSISTENT 190
%token TOKEN_SECURE 192
%token TOKEN_BGIRATE 196
%token TOKEN_RECONRATE 197
%token TOKEN_SPINUPDRVCNT 198
%token TOKEN_SPINUPDELAY 199
%token TOKEN_COERCIONMODE 200
%token TOKEN_PREDFAILPOLLINT 202
%token TOKEN_CLUSTERENABLE 203
%token TOKEN_CACHEFLUSH 204
%token TOKEN_ECCBUCKETSIZE 206
%token TOKEN_ECCBUCKETLEAKRATE 207
%token TOKEN_ABORTCCONERROR 209
%token TOKEN_ALLOWBOOTWITHPINNEDCACHE 215
%token TOKEN_SPINDOWNTIME 231
%token TOKEN_SETMFGDATA 232
%token TOKEN_SETPCIDATA 233
%token TOKEN_SETMFCDATA 234
%token TOKEN_SETSASADDR 235
%token TOKEN_ENCL_AFFINITY 237
%token TOKEN_NONREVERTIBLE 238
%token TOKEN_ARRAY 239
%token TOKEN_CLEAR 240
%token TOKEN_GETSINCEREBOOT 241
%token TOKEN_GETSINCESHUTDOWN 242
%token TOKEN_INCLUDEDELETED 245
%token TOKEN_GETLATEST 246
%token TOKEN_GETCCINCON 247
%token TOKEN_EVENT_WARNING 252
%token TOKEN_EVENT_CRITICAL 253
%token TOKEN_EVENT_FATAL 254
%token TOKEN_PRINFO 259
%token TOKEN_MAXCONCURRENT_PD 261
%token TOKEN_IMMEDIATE 262
%token TOKEN_WBSUPPORT 263
%token TOKEN_PREVIEW 265
%token TOKEN_ROWNUM 267
%token TOKEN_NOVERCHK 268
%token TOKEN_NOSIGCHK 269
%token TOKEN_ENABLE 270
%token TOKEN_DISABLE 271
%token TOKEN_FILE 278
%token TOKEN_TIME 279
%token TOKEN_PHY 281
%token TOKEN_LANE 282
%token TOKEN_ALL 299
%token TOKEN_KEY 311
%token TOKEN_APPLYKEY 314
%token TOKEN_MUXINTERNAL 325
%token TOKEN_MUXEXTERNAL 326
%token TOKEN_MUXAUTO 327
%token TOKEN_PAGE 329
%token TOKEN_SATA_BRIDGE 340
%token TOKEN_PAGETYPE 341
%token TOKEN_ALPHANUM_CONSTANT 342
%token TOKEN_SET_LOG_FILE_NAME 346
%token TOKEN_NOLOG 348
%token TOKEN_NUMBER 353
%token TOKEN_DEC_NUMBER 355
%token TOKEN_SZ_MB 356
%token TOKEN_SZ_GB 357
%token TOKEN_SZ_TB 358
%token TOKEN_CACHE_BADBBU_NO 364
%token TOKEN_ACCESS 365
%token TOKEN_NAME 367
%token TOKEN_WB 368
%token TOKEN_WT 369
%token TOKEN_CIO 370
%token TOKEN_DIO 371
%token TOKEN_RA 372
%token TOKEN_RAA 373
%token TOKEN_RAN 374
%token TOKEN_CACHE_BADBBU 375
%token TOKEN_AFTERLD 379
%token TOKEN_ACCESS_RW 380
%token TOKEN_ACCESS_RO 381
%token TOKEN_ACCESS_BLK 382
%token TOKEN_HIDE 383
%token TOKEN_FULL 388
%token TOKEN_FORCE 389
%token TOKEN_LOADBALANCE 392
%token TOKEN_USEFDEONLYENCRYPT 393
%token TOKEN_KEYID 396
%token TOKEN_OLDSECURITYKEY 397
%token TOKEN_PASSPHRASE 398
%token TOKEN_SECURITYKEY 399
%token TOKEN_INIT 400
%token TOKEN_HOTSPARE 402
%token TOKEN_RAID 403
%token TOKEN_SIZE 404
%token TOKEN_TERMLOG 405
%token TOKEN_OFFTHISBOOT 406
%token TOKEN_CONTENTS 407
%token TOKEN_STRPSZ 408
%token TOKEN_OFFLINE 409
%token TOKEN_MODE 411
%token TOKEN_INTERVAL 414
%token TOKEN_MAX 418
%token TOKEN_DEFAULT 421
%token TOKEN_DEFAULTLDPSPOLICY 422
%token TOKEN_DISABLELDPS 423
%token TOKEN_PSPOLICY 424
%token TOKEN_SPINUPENCDRVCNT 425
%token TOKEN_SPINUPENCDELAY 426
%token TOKEN_NONE 429
%token TOKEN_DPM_LCT 430
%token TOKEN_DPM_HIST 431
%token TOKEN_FILTER 433
%token TOKEN_DPM_EXT 437
%token TOKEN_NORMAL 439
%token TOKEN_THOROUGH 440
%token TOKEN_SIMPLE 441
%token TOKEN_STANDARD 442
%token TOKEN_CTRL 445
%token TOKEN_ENBL_E_GHSP 450
%token TOKEN_ENBL_E_UG 451
%token TOKEN_ENBL_E_SMARTER 452
%token TOKEN_FORCEACTIVATE 456
%token TOKEN_PERFMODE 457
%token TOKEN_MAXFLUSHLINES 458
%token TOKEN_NUMIOSTOORDER 459
%token TOKEN_PERFMODEVALUES 460
%token TOKEN_DEVICETYPE 461
%token TOKEN_BUS 462
%token TOKEN_REMOVE 466
%token TOKEN_MAXPDLATENCYMS 468
%token TOKEN_SUPPORTSSDPATROLREAD 469
%token TOKEN_STARTTIME 476
%token TOKEN_FWTYPE 478
%token TOKEN_COLON 479
%token TOKEN_REBUILDRATE 480
%token TOKEN_PATROLREADRATE 481
%token TOKEN_LIMIT_SATA_3G 482
%token TOKEN_EQUAL 500
%token TOKEN_NONSHARED 501
%token TOKEN_SHARED 502
%token TOKEN_RESETNOW 503
%token TOKEN_HEADLESSCONTINUEONERROR 504
%token TOKEN_HEADLESSAFEMODE 505
%token TOKEN_LEVEL 509
%token TOKEN_SLOT 515
%token TOKEN_CCRATE 519
%token TOKEN_HA 522
%token TOKEN_SBR 532
%token TOKEN_SZ_KB 533
%token TOKEN_UNKNOWN 534
%token TOKEN_SNAPSHOT 535
%token TOKEN_LUNRESET 536
%token TOKEN_TASKMGMT 537
%token TOKEN_MIRROR 538
%token TOKEN_FACTORY_SETTINGS 539
%token TOKEN_OBJ_VD_ALL 540
%token TOKEN_OBJ_CONTROLLER 541
%token TOKEN_OBJ_CONNECTORMODE 542
%token TOKEN_OBJ_BBU 543
%token TOKEN_OBJ_HV 544
%token TOKEN_ACTIVATENOW 545
%token TOKEN_MODE_E 546
%token TOKEN_MODE_F 547
%token TOKEN_STATUS 548
%token TOKEN_FWBACKUP 549
%token TOKEN_NVDATA 550
%token TOKEN_FLASH 551
%token TOKEN_MPB 552
%token TOKEN_DOWNLOADBIOS 553
%token TOKEN_VD 554
%token TOKEN_RAID_TYPE 555
%token TOKEN_DISK 556
%token TOKEN_WRITE_CACHE 557
%token TOKEN_COMMA 558
%token TOKEN_ASTERIX 559
%token TOKEN_EXCLAM 560
%token TOKEN_PCIINFO 562
%token TOKEN_HWR_CFG 563
%token TOKEN_PROPERTIES 564
%token TOKEN_DEFAULT_SETTINGS 565
%token TOKEN_RAW 566
%token TOKEN_SUPPORTED_CTRL_OPS 567
%token TOKEN_SUPPORTED_VD_OPS 568
%token TOKEN_SUPPORTED_PD_OPS 569
%token TOKEN_CONFIG 570
%token TOKEN_JSON 571
%token TOKEN_MFG 572
%token TOKEN_PNPID 573
%token TOKEN_OBJ_MODE_ALL 574
%token TOKEN_DPM 575
%token TOKEN_SGPIOFORCE 576
%token TOKEN_AUTOREBUILD 577
%token TOKEN_USEDISKACTIVITYFORLOCATE 578
%token TOKEN_ENBL_GHSP 579
%token TOKEN_ENBL_UG 580
%token TOKEN_ENBL_SMARTER 581
%token TOKEN_SMARTPOLLINTERVAL 582
%token TOKEN_SASADDRESS 583
%token TOKEN_FIRMWARE 584
%token TOKEN_FWPRODID 585
%token TOKEN_SSID 586
%token TOKEN_FCODE 587
%token TOKEN_EFIBIOS 588
%token TOKEN_UPDATE_VPD 589
%token TOKEN_SASADD 590
%token TOKEN_SASADDHI 591
%token TOKEN_SASADDLOW 592
%token TOKEN_TRACERNUMBER 593
%token TOKEN_BOARDNAME 594
%token TOKEN_ASSEMBLYNUMBER 595
%token TOKEN_METHODPORT 596
%token TOKEN_DEVICENAME 597
%token TOKEN_NORESET 598
%token TOKEN_COMPLETEFLASH 599
%token TOKEN_OOB 600
%token TOKEN_I 601
%token TOKEN_PCIE 602
%token TOKEN_PAYLOAD 603
%token TOKEN_PACKET 604
%token TOKEN_OCR 605
%token TOKEN_SPINDOWNUNCONFIGURED 606
%token TOKEN_MAUTOENHANCEDIMPORT 607
%token TOKEN_EXPOSEENCLOSUREDEVICES 608
%token TOKEN_SPINDOWNHSP 609
%token TOKEN_SPINUPENCLDRIVECOUNT 610
%token TOKEN_AUTODETECTBACKPLANE 611
%token TOKEN_COPYBACK 612
%token TOKEN_JBOD 613
%token TOKEN_CACHEBYPASS 614
%token TOKEN_PRCORRECTCONFGUREDAREAS 615
%token TOKEN_ENABLEESMARTER 616
%token TOKEN_SMARTCPYBK 617
%token TOKEN_SSDSMARTCPYBCK 618
%token TOKEN_MNCQ 619
%token TOKEN_MAINTAINPDFAILHISTORY 620
%token TOKEN_RESTOREHOTSPAREONINSERTION 621
%token TOKEN_BATTERYWARNING 622
%token TOKEN_CACHEFLUSH_INTERVAL 623
%token TOKEN_MWENABLE 624
%token TOKEN_MWDISABLE 625
%token TOKEN_BBULEARN_INT 626
%token TOKEN_BBUMODE 627
%token TOKEN_BBUAUTOLEARNMODE 628
%token TOKEN_BBU_STATUS 629
%token TOKEN_BBU_SHOW 630
%token TOKEN_BBU_PROP 631
%token TOKEN_BBU_GASGAUGEGEEPDATA 632
%token TOKEN_BBULEARN_STARTTIME 633
%token TOKEN_SUN 634
%token TOKEN_MON 635
%token TOKEN_TUE 636
%token TOKEN_WED 637
%token TOKEN_THU 638
%token TOKEN_FRI 639
%token TOKEN_SAT 640
%token TOKEN_ON 641
%token TOKEN_OFF 642
%token TOKEN_MCOERCIONMODE 643
%token TOKEN_ACTIVITYFORLOCATE 644
%token TOKEN_POWERMODE 645
%token TOKEN_WRITEACCESS 646
%token TOKEN_LEARNJOB 647
%token TOKEN_RETENTIONTEST 648
%token TOKEN_SLEEP 649
%token TOKEN_SEALED 650
%token TOKEN_SMART 651
%token TOKEN_CTRL_CNT 652
%token TOKEN_RANGE_OF_NUMBERS 653
%token TOKEN_OBJ_PD 654
%token TOKEN_OBJ_ENCLOSURE 655
%token TOKEN_OBJ_SLOT 656
%token TOKEN_HOTSPARE_DRIVE 657
%token TOKEN_DG 658
%token TOKEN_ARRAYS 659
%token TOKEN_REBUILD 660
%token TOKEN_CALL 661
%token TOKEN_SALL 662
%token TOKEN_EALL 663
%token TOKEN_OBJ_VD 664
%token TOKEN_INCLUDESSDS 665
%token TOKEN_LATEST 666
%token TOKEN_SEQ 667
%token TOKEN_SINCEREBOOT 668
%token TOKEN_UNCFGAREAS 669
%token TOKEN_CCINCON 670
%token TOKEN_ABS 671
%token TOKEN_CONC 672
%token TOKEN_SINCESHUTDOWN 673
%token TOKEN_UNMAP 674
%token TOKEN_MUXMODE 675
%token TOKEN_PATROLREAD 676
%token TOKEN_MANUAL 677
%token TOKEN_BOOTDRIVE 678
%token TOKEN_EXPOSEBIOS 679
%token TOKEN_OPERATIONS 680
%token TOKEN_VER 681
%token TOKEN_EXCLUDE_VD 682
%token TOKEN_EVENTLOG_INFO 683
%token TOKEN_BIOS 684
%token TOKEN_CC 685
%token TOKEN_QUESSACACHE 686
%token TOKEN_FILEPATH 687
%token TOKEN_DELAY 688
%token TOKEN_EVENTS 689
%token TOKEN_OBJ_DG 690
%token TOKEN_CACHEVD 691
%token TOKEN_EACH 692
%token TOKEN_SED 693
%token TOKEN_DRIVES 694
%token TOKEN_LS 695
%token TOKEN_VDALL 696
%token TOKEN_FREESPACE 697
%token TOKEN_CACHEBYPASSSIZE 698
%token TOKEN_CACHEBYPASSMODE 699
%token TOKEN_PDCACHE 700
%token TOKEN_PI 701
%token TOKEN_STATE 702
%token TOKEN_PD_PER_ARRAY 703
%token TOKEN_ASSIGNVD 704
%token TOKEN_MAX_NOCACH 705
%token TOKEN_OBJ_ALL 706
%token TOKEN_DGALL 707
%token TOKEN_RAID_STR 708
%token TOKEN_DISCARDCACHE 709
%token TOKEN_ONLINE 710
%token TOKEN_MISSING 711
%token TOKEN_GOOD 712
%token TOKEN_INITIALIZATION 713
%token TOKEN_LOCATE 714
%token TOKEN_SPINUP 715
%token TOKEN_SPINDOWN 716
%token TOKEN_TARGET 717
%token TOKEN_TRANSPORT 718
%token TOKEN_SHARED_DHSP 719
%token TOKEN_LARGEQDEPTH 720
%token TOKEN_LARGEIOSUPPORT 721
%token TOKEN_EXTENDED 722
%token TOKEN_EXCLUSIVE_DHSP 723
%token TOKEN_DEBUG 724
%token TOKEN_FOREIGN 725
%token TOKEN_OBJ_FOREIGN 726
%token TOKEN_FOREIGNALL 727
%token TOKEN_WC 728
%token TOKEN_RC 729
%token TOKEN_IOPOLICY 730
%token TOKEN_ACCPOLICY 731
%token TOKEN_MAXNOCACHE 732
%token TOKEN_FWB 733
%token TOKEN_AWB 734
%token TOKEN_RMV_BLKD 735
%token TOKEN_AUTOBGI 736
%token TOKEN_BGI 737
%token TOKEN_MIGRATE 738
%token TOKEN_DEQUEUELOG 739
%token TOKEN_MAINTENANCE 740
%token TOKEN_NODEVICES 741
%token TOKEN_EKMS 742
%token TOKEN_SSDCACHING 743
%token TOKEN_REMAINING 744
%token TOKEN_SECURITY 745
%token TOKEN_ERASEPATTERN_A 746
%token TOKEN_ERASEPATTERN_B 747
%token TOKEN_DURATION 748
%token TOKEN_EXPAND 749
%token TOKEN_EXPANDARRAY 750
%token TOKEN_EXPANSION 751
%token TOKEN_TAG_IT 752
%token TOKEN_HELP_TAG 753
%token TOKEN_TAG_DETAILED 754
%token TOKEN_TAG_CMDSYTX 755
%token TOKEN_HELP_HELP 756
%token TOKEN_TAG_ADD 757
%token TOKEN_TAG_DEL 758
%token TOKEN_TAG_SHOW 759
%token TOKEN_TAG_SET 760
%token TOKEN_TAG_GET 761
%token TOKEN_TAG_COMPARE 762
%token TOKEN_TAG_START 763
%token TOKEN_TAG_STOP 764
%token TOKEN_TAG_ABORT 765
%token TOKEN_TAG_RESUME 766
%token TOKEN_TAG_RESET 767
%token TOKEN_TAG_SUSPEND 768
%token TOKEN_TAG_FLUSH 769
%token TOKEN_TAG_IMPORT 770
%token TOKEN_TAG_PREVIEW 771
%token TOKEN_TAG_PAUSE 772
%token TOKEN_TAG_SUMMARY 773
%token TOKEN_HDDTHERMALPOLLINT 774
%token TOKEN_SSDTHERMALPOLLINT 775
%token TOKEN_PERSONALITY 776
%token TOKEN_HBA_STR 777
%token TOKEN_CTRL_IOV 778
%token TOKEN_IMMEDIATE_IO 779
%token TOKEN_DRIVEACTIVITY_LED 780
%token TOKEN_SESMONITORING 781
%token TOKEN_SMARTERROR 782
%token TOKEN_JBODWRITECACHE 783
%token TOKEN_PDFAILEVENTS 784
%token TOKEN_LASTONEDAY 785
%token TOKEN_LASTSEQNUM 786
%token TOKEN_PDFAILEVENT_OPT 787
%token TOKEN_DETECTION_TYPE 788
%token TOKEN_CORRECTIVE_ACTION 789
%token TOKEN_ERROR_THRESOLD 790
%token TOKEN_TAG_CTRL 791
%token TOKEN_TAG_ENCL 792
%token TOKEN_TAG_SLOT 793
%token TOKEN_TAG_VD 794
%token TOKEN_TAG_DG 795
%token TOKEN_TAG_MX 796
%token TOKEN_TAG_CC 797
%token TOKEN_TAG_FREESPC 798
%token TOKEN_TAG_FOREIGN 799
%token TOKEN_TAG_SPINDOWN 800
%token TOKEN_TAG_SPINUP 801
%token TOKEN_TAG_INSERT 802
%token TOKEN_TAG_EXPANSION 803
%token TOKEN_TAG_PHY 804
%token TOKEN_TAG_LANE 805
%token TOKEN_TAG_COMP 806
%token TOKEN_SYSINFO 807
%token TOKEN_PHY_ERROR_COUNTERS 808
%token TOKEN_OPTION 809
%token TOKEN_ONLYMIXED 810
%token TOKEN_NEGATIVE_NUMBER 811
%token TOKEN_SLASH 812
%token TOKEN_TAG_BBU 813
%token TOKEN_MEMSCRUBPATTERN 814
%token TOKEN_MEMSCRUBPATTERNS 815
%token TOKEN_BADBLOCKS 816
%token TOKEN_COLINFO 817
%token TOKEN_OVERWRITE 818
%token TOKEN_BLOCKERASE 819
%token TOKEN_SANITIZE 820
%token TOKEN_CRYPTOERASE 821
%token TOKEN_AUSE 822
%token TOKEN_DUAL 823
%token TOKEN_ACTIVE 824
%token TOKEN_BACKUP 825
%token TOKEN_LOCALE 826
%token TOKEN_MASTERBB 827
%token TOKEN_ENERGYPACK 828
%token TOKEN_CHALLENGEVAL 829
%token TOKEN_FWBOOTREGION 830
%token TOKEN_SCNVRAM 831
%token TOKEN_NVSRAM 832
%token TOKEN_PERCONFPAGE 833
%token TOKEN_BOOTSERVICES 834
%token TOKEN_QVFW 835
%token TOKEN_EXCLUDEMFG 836
%token TOKEN_IQV 837
%token TOKEN_BIOSMODE 838
%token TOKEN_CONFIGPAGE 839
%token TOKEN_PERSISTENT 840
%token TOKEN_PAGENUM 841
%token TOKEN_PAGEADDRESS 842
%token TOKEN_SLAVEADDRESS 843
%token TOKEN_CONFIG_PAGE 844
%token TOKEN_FACTORY 845
%token TOKEN_DEFAULTS 846
%token TOKEN_AUTOCONFIG 847
%token TOKEN_ISA_STR 848
%token TOKEN_TAG_EPD 849
%token TOKEN_OBJ_EPD 850
%token TOKEN_OBJ_EPD_ALL 851
%token TOKEN_BEHAVIOR 852
%token TOKEN_LOW_LATENCY 853
%token TOKEN_BADBBU_LATENCY 854
%token TOKEN_ERROR_RECOVERY 855
%token TOKEN_SESMGMT 856
%token TOKEN_SECURE_SED 857
%token TOKEN_FAIL_PDON_ERROR 858
%token TOKEN_QVIE_MODE 859
%token TOKEN_PINNED_CACHE 860
%token TOKEN_LOW 861
%token TOKEN_INCLUDEEPDS 862
%token TOKEN_OBJ_JBOD 863
%token TOKEN_OBJ_JBOD_ALL 864
%token TOKEN_TAG_JBOD 865
%token TOKEN_MULTI_INIT 866
%token TOKEN_MULTIPATH 867
%token TOKEN_XCOPY 868
%token TOKEN_HARD 869
%token TOKEN_STATDUMP 870
%token TOKEN_SAVECOUNT 871
%token TOKEN_DELAYOCR 872
%token TOKEN_ID 873
%token TOKEN_PRESERVED_CACHE 874
%token TOKEN_SMART_SSD 875
%token TOKEN_SMART_HDD 876
%token TOKEN_SYSTEMTIME 877
%token TOKEN_SOURCE_PATH 878
%token TOKEN_SILENCE 879
%token TOKEN_CTRL_ALARM 880
%token TOKEN_AUTOBACKPLANE 881
%token TOKEN_EXPOSE 882
%token TOKEN_FOREIGNAUTOIMPORT 883
%token TOKEN_LULLSHIFT 884
%token TOKEN_OBJ_PHY 886
%token TOKEN_PHY_SHOW 887
%token TOKEN_PALL 888
%token TOKEN_PHY_LINK_SPEED 889
%token TOKEN_OBJ_LANE 890
%token TOKEN_LANE_SHOW 891
%token TOKEN_LNALL 892
%token TOKEN_PCI_LANE_SPEED 893
%token TOKEN_LINK_INFO 894
%token TOKEN_CONNECTOR_NAME 895
%token TOKEN_LINK_CONFIG_ID 896
%token TOKEN_MODES 897
%token TOKEN_EMULATION_TYPE 898
%token TOKEN_HOSTACCESS 899
%token TOKEN_PCI 900
%token TOKEN_TAG_APPLY 901
%token TOKEN_DIAG 902
%token TOKEN_VPD 903
%token TOKEN_PERSISTENTPAGE 904
%token TOKEN_SUBOEMID 905
%token TOKEN_BBMT 906
%token TOKEN_NVRAM 907
%token TOKEN_CONFIGAUTOBALANCE 908
%token TOKEN_AUTOPDCACHE 909
%token TOKEN_THREE_PASS 910
%token TOKEN_POWER_MONITORING 911
%token TOKEN_DEVICEEXPOSURE 912
%token TOKEN_SSCR 913
%token TOKEN_NONSSCR 914
%token TOKEN_ALLR 915
%token TOKEN_WBR 916
%token TOKEN_LDRESTRICT 917
%token TOKEN_PACKAGE 918
%token TOKEN_VFMAP 919
%token TOKEN_FILEPATHONE 920
%token TOKEN_FILEPATHTWO 921
%token TOKEN_PROFILE 922
%token TOKEN_PROFILE_ID 923
%token TOKEN_LOG_FILE 924
%token TOKEN_MW_ALILOG 925
%token TOKEN_ENABLEFLUSHWRITEVERIFY 926
%token TOKEN_PRIMARY 927
%token TOKEN_SECONDARY 928
%token TOKEN_CRYPTO 929
%token TOKEN_QVONLY 930
%token TOKEN_PARALLEL 931
%token TOKEN_CPLD 932
%token TOKEN_POH 933
%token TOKEN_IGNORESELFTEST 934
%token TOKEN_REGION 935
%token TOKEN_EHBA 936
%token TOKEN_FORCE_HCB 937
%token TOKEN_NORTTDUMP 938
%token TOKEN_RTTDUMP 939
%token TOKEN_ERRORCOUNTERS 940
%token TOKEN_SESMULTIPATHCFG 941
%token TOKEN_COMPONENT 942
%token TOKEN_HTB 943
%token TOKEN_HTB_MAX 944
%token TOKEN_HTB_MIN 945
%token TOKEN_HTB_DEC_SIZE 946
%token TOKEN_AUTOPINNEDCACHEDISCARD 947
%token TOKEN_RAIDCONFIG 948
%token TOKEN_FAILPDONREADME 949
%token TOKEN_PMCU 950
%token TOKEN_FIRMWAREDEVICEORDER 951
%token TOKEN_BUFFERID 952
%token TOKEN_CLOCKMODE 953
%token TOKEN_JBODHOSTLEDMGMT 954
%token TOKEN_FORCECLOSE 955
%token TOKEN_FAILEDNVMEDEVICES 956
%token TOKEN_REPAIR 957
%token TOKEN_SPDM 958
%token TOKEN_SLOTGROUP 959
%token TOKEN_EXPORT 960
%token TOKEN_SUBJECT 961
%token TOKEN_INVALIDATE 962
%token TOKEN_SEAL 963
%token TOKEN_USECURRENT 964
%token TOKEN_USE_EKMS 965
%token TOKEN_DA_SMARTPOLLINTERVAL 966
%token TOKEN_PREBOOTTRACE 967
%token TOKEN_PARITYREAD_CACHEBYPASS 968
%token TOKEN_PLDM 969
%token TOKEN_VOLATILEKEY 970
%token TOKEN_TEMPERATURE 971
%token TOKEN_INVERT 972
%token TOKEN_OVERWRITECOUNT 973
%token TOKEN_ERASEPATTERN_C 974
%token TOKEN_ERASEPATTERN_D 975
%token TOKEN_CHUNK_SIZE 976
%token TOKEN_OVERRIDE_SLOWARRAYTHRESHOLDS 977
%token TOKEN_REFCLOCK 978
%token TOKEN_EVENT_COUNTERS 979
%token TOKEN_SAS 980
%token TOKEN_OTC 981
%token TOKEN_FOLDER 982
%token TOKEN_DB_REGISTER 983
%token TOKEN_DB_UNREGISTER 984
%token TOKEN_DB_RELEASE 985
%token TOKEN_DB_READ 986
%token TOKEN_DB_QUERY 987
%token TOKEN_TRACE 988
%token TOKEN_BINARY 989
%token TOKEN_PROD_MASK 990
%token TOKEN_IOP_MASK 991
%token TOKEN_IR_MASK 992
%token TOKEN_PL_MASK 993
%token TOKEN_MASTER 994
%token TOKEN_EVENT 995
%token TOKEN_EVENTLOGQUALIFIER 996
%token TOKEN_EVENTVALUE 997
%token TOKEN_HMI 998
%token TOKEN_LOGINFO 999
%token TOKEN_IOCSTATUS 1000
%token TOKEN_SCSI 1001
%token TOKEN_SENSEKEY 1002
%token TOKEN_ASC 1003
%token TOKEN_ASCQ 1004
%token TOKEN_REUSETARGETID 1005
%token TOKEN_ERRORLOG 1006
%token TOKEN_PHY_EVENTS 1008
%token TOKEN_PERST 1009
/* End of the generated token numbers. */

%start clOption

%%

/* ---- Top level ---- */

clOption
  : CliYaccInit standAlonePageOp
  | CliYaccInit MWclOption printeropwithnolog
  ;

CliYaccInit
  : %empty { setNewSyntax(); }
  ;

standAlonePageOp
  : TOKEN_PAGE { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP); helpOption(TOKEN_HELP_HELP, TOKEN_HELP_HELP); }
  ;

MWclOption
  : MWclSubOption
  | MWclSubOption qvOnly
  ;

qvOnly
  : %empty
  | TOKEN_QVONLY { addEmpty(TOKEN_QVONLY); }
  ;

/* ---- Output options ---- */

printeropwithnolog
  : %empty
  | printerop
  | nologoption
  | printerop nologoption
  | nologoption printerop
  ;

printerop
  : TOKEN_SET_LOG_FILE_NAME { addOption(TOKEN_LOG_FILE, "Kresvan.log"); }
  | TOKEN_SET_LOG_FILE_NAME TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_LOG_FILE, $3); }
  | TOKEN_JSON { setOutputFormat(1); }
  | TOKEN_PAGE { setPageSize(20); }
  | TOKEN_PAGE TOKEN_EQUAL valueOpt { setPageSizeText($3); }
  ;

nologoption
  : TOKEN_NOLOG { addEmpty(TOKEN_NOLOG); }
  ;

/* ---- Shared values ---- */

valueOpt
  : TOKEN_ALPHANUM_CONSTANT
  | TOKEN_NUMBER
  ;

mwenDisableOptions
  : TOKEN_MWENABLE
  | TOKEN_DISABLE
  ;

mwOnOffOptions
  : TOKEN_ON
  | TOKEN_OFF
  ;

forceOption
  : %empty
  | TOKEN_FORCE { addEmpty(TOKEN_FORCE); }
  ;

AutoCacheType
  : %empty
  | TOKEN_RAID { addEmpty(TOKEN_NONSSCR); }
  | TOKEN_WBR { addEmpty(TOKEN_WBR); }
  ;

Immediate
  : %empty
  | TOKEN_IMMEDIATE { addEmpty(TOKEN_IMMEDIATE); }
  ;

useCurrentOpt
  : %empty
  | TOKEN_USECURRENT { addEmpty(TOKEN_USECURRENT); }
  ;

AutoCacheOpts
  : AutoCacheType TOKEN_NUMBER { CHECK_OR_FAIL(std::atoi($2) <= 0, "Invalid type"); } Immediate
  | TOKEN_OFF { addEmpty(TOKEN_OFF); }
  | TOKEN_NONE { addEmpty(TOKEN_NONE); }
  | TOKEN_JBOD { addEmpty(TOKEN_TAG_JBOD); }
  ;

/* ---- Object selectors ---- */

CtrlNumber
  : TOKEN_NUMBER
      { addOption(TOKEN_OBJ_CONTROLLER, $1); setNewSyntax(); setObjectType(1);
        CHECK_OR_FAIL(countOfKey(TOKEN_OBJ_CONTROLLER) <= 255, kRangeOrCount); }
  | TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE($1, TOKEN_OBJ_CONTROLLER, count_ > 255, kRangeOrCountNoBlank);
        setNewSyntax(); setObjectType(1); }
  ;

CtrlNumList
  : CtrlNumber
  | CtrlNumber TOKEN_COMMA CtrlNumList
      { CHECK_OR_FAIL(!anyValueAbove(TOKEN_OBJ_CONTROLLER, 255), kRangeOrCount); }
  ;

CtrlNumALL
  : TOKEN_SLASH TOKEN_CALL
      { addNumber(TOKEN_OBJ_CONTROLLER, TOKEN_OBJ_ALL); setNewSyntax(); setObjectType(1); }
  ;

CtrlNum
  : TOKEN_SLASH TOKEN_OBJ_CONTROLLER CtrlNumList
      { CHECK_OR_FAIL(!anyValueAbove(TOKEN_OBJ_CONTROLLER, 255), kRangeOrCount); }
  | CtrlNumALL
  ;

PhyNumRange
  : TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE($1, TOKEN_OBJ_PHY, count_ > 255, kRangeOrCountNoBlank); }
  ;

PhyNumList
  : TOKEN_NUMBER
      { CHECK_OR_FAIL(countOfKey(TOKEN_OBJ_PHY) <= 255, kRangeOrCount); addOption(TOKEN_OBJ_PHY, $1); }
  | PhyNumRange
  | PhyNumList TOKEN_COMMA PhyNumRange
  | PhyNumList TOKEN_COMMA TOKEN_NUMBER
      { CHECK_OR_FAIL(countOfKey(TOKEN_OBJ_PHY) <= 255, kRangeOrCount); addOption(TOKEN_OBJ_PHY, $3); }
  ;

PhyNum
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_PHY PhyNumList
  | CtrlNum TOKEN_SLASH TOKEN_PALL { addNumber(TOKEN_OBJ_PHY, TOKEN_OBJ_ALL); }
  ;

LaneNumRange
  : TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE($1, TOKEN_OBJ_LANE, count_ > 255, kRangeOrCountNoBlank); }
  ;

LaneNumList
  : TOKEN_NUMBER
      { CHECK_OR_FAIL(countOfKey(TOKEN_OBJ_LANE) <= 255, kRangeOrCount); addOption(TOKEN_OBJ_LANE, $1); }
  | LaneNumRange
  | LaneNumList TOKEN_COMMA LaneNumRange
  | LaneNumList TOKEN_COMMA TOKEN_NUMBER
      { CHECK_OR_FAIL(countOfKey(TOKEN_OBJ_LANE) <= 255, kRangeOrCount); addOption(TOKEN_OBJ_LANE, $3); }
  ;

LaneNum
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_LANE LaneNumList
  | CtrlNum TOKEN_SLASH TOKEN_LNALL { addNumber(TOKEN_OBJ_LANE, TOKEN_OBJ_ALL); }
  ;

EnclNumRange
  : TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE_CHECK_FIRST($1, TOKEN_OBJ_ENCLOSURE, n_ > 65535, kRangeOrCountNoBlank);
        CHECK_OR_FAIL(countOfKey(TOKEN_OBJ_ENCLOSURE) <= 65535, kRangeOrCount); }
  ;

EnclNumList
  : TOKEN_NUMBER
      { addOption(TOKEN_OBJ_ENCLOSURE, $1); CHECK_OR_FAIL(std::atol($1) <= 65535, kRangeOrCount); }
  | EnclNumRange
  | EnclNumList TOKEN_COMMA EnclNumRange
  | EnclNumList TOKEN_COMMA TOKEN_NUMBER
      { addOption(TOKEN_OBJ_ENCLOSURE, $3); CHECK_OR_FAIL(std::atol($3) <= 65535, kRangeOrCount); }
  ;

EnclNum
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_ENCLOSURE EnclNumList
      { CHECK_OR_FAIL(!anyValueAbove(TOKEN_OBJ_ENCLOSURE, 65535), kRangeOrCount); }
  | CtrlNum TOKEN_SLASH TOKEN_EALL { addNumber(TOKEN_OBJ_ENCLOSURE, TOKEN_OBJ_ALL); }
  ;

DrvNumRange
  : TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE($1, TOKEN_OBJ_SLOT, n_ > 255 || count_ > 255, kRangeOrCountNoBlank); }
  ;

DrvNumList
  : TOKEN_NUMBER
      { addOption(TOKEN_OBJ_SLOT, $1); CHECK_OR_FAIL(std::atol($1) <= 255, kRangeOrCount); }
  | DrvNumRange
  | DrvNumList TOKEN_COMMA DrvNumRange
  | DrvNumList TOKEN_COMMA TOKEN_NUMBER
      { addOption(TOKEN_OBJ_SLOT, $3); CHECK_OR_FAIL(std::atol($3) <= 255, kRangeOrCount); }
  ;

PdNum
  : EnclNum TOKEN_SLASH TOKEN_OBJ_SLOT DrvNumList
  | EnclNum TOKEN_SLASH TOKEN_SALL { addNumber(TOKEN_OBJ_SLOT, TOKEN_OBJ_ALL); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_SLOT DrvNumList { addOption(TOKEN_OBJ_ENCLOSURE, "65535"); }
  | CtrlNum TOKEN_SLASH TOKEN_SALL
      { addOption(TOKEN_OBJ_ENCLOSURE, "65535"); addNumber(TOKEN_OBJ_SLOT, TOKEN_OBJ_ALL); }
  ;

ArrNumRange
  : TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE_CHECK_FIRST($1, TOKEN_ARRAYS, count_ > 255, kRangeOrCount); }
  ;

ArrNumList
  : TOKEN_NUMBER
      { CHECK_OR_FAIL(countOfKey(TOKEN_ARRAYS) <= 255, kRangeOrCount); addOption(TOKEN_ARRAYS, $1); }
  | ArrNumRange
  | ArrNumList TOKEN_COMMA ArrNumRange
  | ArrNumList TOKEN_COMMA TOKEN_NUMBER
      { CHECK_OR_FAIL(countOfKey(TOKEN_ARRAYS) <= 255, kRangeOrCount); addOption(TOKEN_ARRAYS, $3); }
  ;

/* Empty (output options only) or exactly one command form. */
MWclSubOption
  : %empty
  | showHelp | AddVD | DelVD | ShowDG | ShowFreeSpc | StSetVpd | StSetSbr | ForeignCfg | VDExpansion
  | CtrlStart | SasAddSet | CtrlStop | CtrlResume | StartDiag | PciLinkSpeed | CtrlSuspend | CtrlSet
  | ItCtrlSet | CtrlShow | CtrlShowAll | CtrlSecurity | DequeueLgShow | TrmLgShow | EvtShow | EvtDelete
  | SetSchd | CtrlBBUSet | CtrlConnectorMode | DgMirror | ScDriveAuth | CtrlBBUMfg | CtrlBBUShow
  | CtrlMCBBUShow | EnclShow | EnclTimeStampSet | PdShow | PdClear | AddHSP | DeleteHSP | DriveOperation
  | SystemShow | VdShow | SetDrvState | ReplaceMissingDrv | SpinDrv | VdSet | DgSet | VdOpStart | VdOpStop
  | VdOpSuspend | VdOpResume | FlashCtrlFw | FlashCompleteCtrlFw | setFactorySettings | getFactorySettings
  | compareFactorySettings | compareITversion | compareRawFactorySettings | CtrlPhy | CtrlLane | EnclFWDwnld
  | ShutDown | RetentionTest | drvFWDwnld | drvInstSecureErase | PreservedCache | FlushCache | FlashErase
  | CtrlErase | Restart | Transform | CtrlFac | FactoryConfigPage | FactoryHwDevicePage | SetGetVPD | GetSBR
  | GetImage | SasCtrlOpt | oobCtrlOpt | SashiCtrlOpt | PersistentPageUpdate | SubOEMId | FwRegion | colInfo
  | SetMFG | ShowMFG | SetPNPID | BBMT | PrflShow | PrflSet | NvramDelete | CtrlMemScrubOper | MwAliLgShow
  | SetGetConfig | PersonalityEPDOpts | CfgDelete | AddJBOD | JbodOpStart | JbodOpStop | JbodSet | JbodShow
  | DelJBOD | CtrlDump | SystemGet | SetClkMode | StartDiagWithOption | DpmStartStop | DpmShowDelete
  | NVMeErrorReporting | spdmSecurityCmd | DASmartPollInt | GetOtc | DiagBuffer
  ;

/* ---- Sizes, levels and number lists ---- */

LinkAlphaNum
  : TOKEN_ALPHANUM_CONSTANT { addPieces(TOKEN_CONNECTOR_NAME, $1); }
  ;

CSAlphaNum
  : TOKEN_ALPHANUM_CONSTANT { addPieces(TOKEN_NAME, $1); }
  ;

SizeNUnit
  : TOKEN_REMAINING { $$ = const_cast<char*>("REMAINING"); }
  | SizeNumber { $$ = const_cast<char*>(sizeToBlocksText($1, 0)); }
  | SizeNumber TOKEN_SZ_KB { $$ = const_cast<char*>(sizeToBlocksText($1, TOKEN_SZ_KB)); }
  | SizeNumber TOKEN_SZ_MB { $$ = const_cast<char*>(sizeToBlocksText($1, TOKEN_SZ_MB)); }
  | SizeNumber TOKEN_SZ_GB { $$ = const_cast<char*>(sizeToBlocksText($1, TOKEN_SZ_GB)); }
  | SizeNumber TOKEN_SZ_TB { $$ = const_cast<char*>(sizeToBlocksText($1, TOKEN_SZ_TB)); }
  ;

SizeNumber
  : TOKEN_DEC_NUMBER
  | TOKEN_NUMBER
  ;

CSSize
  : SizeNUnit { addOption(TOKEN_SIZE, $1); }
  | CSSize TOKEN_COMMA SizeNUnit { addOption(TOKEN_SIZE, $3); }
  ;

VDSize
  : %empty
  | TOKEN_SIZE TOKEN_EQUAL CSSize
  | TOKEN_SIZE TOKEN_EQUAL TOKEN_ALL
  ;

VDName
  : %empty
  | TOKEN_NAME TOKEN_EQUAL CSAlphaNum
  ;

RaidLevel
  : TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_RAID_STR TOKEN_NUMBER { addOption(TOKEN_RAID_TYPE, $4); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_RAID TOKEN_NUMBER { addOption(TOKEN_RAID_TYPE, $4); }
  | TOKEN_RAID TOKEN_NUMBER { addOption(TOKEN_RAID_TYPE, $2); }
  | TOKEN_RAID_STR TOKEN_NUMBER { addOption(TOKEN_RAID_TYPE, $2); }
  ;

EncNumber
  : TOKEN_OBJ_DG { $$ = const_cast<char*>("65535"); }
  | TOKEN_NUMBER
  ;

PDNumber
  : TOKEN_NUMBER
      { addOption(TOKEN_OBJ_PD, $1); addOption(TOKEN_OBJ_ENCLOSURE, currentEnclosureText());
        countDrive(); CHECK_OR_FAIL(drivesWithinLimits(), kRangeOrCount); }
  | TOKEN_RANGE_OF_NUMBERS
      { long low, high; splitRange($1, &low, &high);
        for (long n = low; n <= high; ++n) {
          addNumber(TOKEN_OBJ_PD, n); addOption(TOKEN_OBJ_ENCLOSURE, currentEnclosureText());
          countDrive(); CHECK_OR_FAIL(drivesWithinLimits(), kRangeOrCount);
        } }
  | EncNumber TOKEN_COLON TOKEN_RANGE_OF_NUMBERS
      { setCurrentEnclosure($1); long low, high; splitRange($3, &low, &high);
        for (long n = low; n <= high; ++n) {
          addNumber(TOKEN_OBJ_PD, n); addOption(TOKEN_OBJ_ENCLOSURE, $1);
          countDrive(); CHECK_OR_FAIL(drivesWithinLimits(), kRangeOrCount);
        } }
  | EncNumber TOKEN_COLON TOKEN_NUMBER
      { setCurrentEnclosure($1); addOption(TOKEN_OBJ_PD, $3); addOption(TOKEN_OBJ_ENCLOSURE, $1);
        countDrive(); CHECK_OR_FAIL(drivesWithinLimits(), kRangeOrCount); }
  ;

PDNumberList
  : PDNumber
  | PDNumber TOKEN_COMMA PDNumberList
  ;

/* Every virtual-drive number, alone, in a list or in a range, is held to
 * the limit of the single number (254): /c0/v1,255 fails as /c0/v255 does. */
VDNumber
  : TOKEN_NUMBER
      { addOption(TOKEN_OBJ_VD, $1);
        CHECK_OR_FAIL(valueOfKey(TOKEN_OBJ_VD, 0) <= 254 && std::atol($1) <= 254, kRangeOrCount); }
  | TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE($1, TOKEN_OBJ_VD, count_ > 254 || n_ > 254, kRangeOrCount); }
  ;

VDNumberList
  : VDNumber
  | VDNumber TOKEN_COMMA VDNumberList
      { CHECK_OR_FAIL(!anyValueAbove(TOKEN_OBJ_VD, 254), kRangeOrCount); }
  ;

MODENumber
  : TOKEN_NUMBER
      { addOption(TOKEN_OBJ_CONNECTORMODE, $1);
        CHECK_OR_FAIL(countOfKey(TOKEN_OBJ_CONNECTORMODE) <= 255, kRangeOrCount); }
  | TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE($1, TOKEN_OBJ_CONNECTORMODE, count_ > 255, kRangeOrCount); }
  ;

MODENumberList
  : MODENumber
  | MODENumber TOKEN_COMMA MODENumberList
      { CHECK_OR_FAIL(!anyValueAbove(TOKEN_OBJ_CONNECTORMODE, 255), kRangeOrCount); }
  ;

/* Drive-group and foreign numbers are checked against the same limit as
 * the other object lists, in every form of the list. */
DGNumber
  : TOKEN_NUMBER
      { addOption(TOKEN_OBJ_DG, $1);
        CHECK_OR_FAIL(countOfKey(TOKEN_OBJ_DG) <= 255 && std::atol($1) <= 255, kRangeOrCount); }
  | TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE($1, TOKEN_OBJ_DG, count_ > 255 || n_ > 255, kRangeOrCount); }
  ;

DGNumberList
  : DGNumber
  | DGNumber TOKEN_COMMA DGNumberList
  ;

FnNumber
  : TOKEN_NUMBER
      { addOption(TOKEN_OBJ_FOREIGN, $1);
        CHECK_OR_FAIL(valueOfKey(TOKEN_OBJ_FOREIGN, 0) <= 255 && std::atol($1) <= 255, kRangeOrCount); }
  | TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE($1, TOKEN_OBJ_FOREIGN, count_ > 255 || n_ > 255, kRangeOrCount); }
  ;

FnNumberList
  : FnNumber
  | FnNumberList TOKEN_COMMA FnNumber
      { CHECK_OR_FAIL(!anyValueAbove(TOKEN_OBJ_FOREIGN, 255), kRangeOrCount); }
  | FnNumberList FnNumber
  ;

i2cNumber
  : TOKEN_NUMBER
      { addOption(TOKEN_I, $1); CHECK_OR_FAIL(valueOfKey(TOKEN_I, 0) == 2, kRangeOrCount); }
  ;

Drives
  : TOKEN_DRIVES TOKEN_EQUAL { resetDriveList(); } PDNumberList
  | TOKEN_DRIVES TOKEN_EQUAL TOKEN_ALL { addNumber(TOKEN_OBJ_PD, TOKEN_OBJ_ALL); }
  ;

Spares
  : TOKEN_HOTSPARE TOKEN_EQUAL { resetDriveList(); } PDNumberList
  ;

OptSpares
  : Spares { addNumber(TOKEN_HOTSPARE, driveCount()); }
  ;

DriveGroups
  : Drives { addNumber(TOKEN_DG, driveCount()); }
  | DriveGroups Drives { addNumber(TOKEN_DG, driveCount()); }
  ;

DriveGroups2
  : %empty
  | Drives { addNumber(TOKEN_DG, driveCount()); }
  | DriveGroups Drives { addNumber(TOKEN_DG, driveCount()); }
  ;

OptDelete
  : TOKEN_DEL
  | TOKEN_DELETE
  ;

MUXModeOpt
  : TOKEN_MUXINTERNAL { addNumber(TOKEN_MODE, TOKEN_MUXINTERNAL); }
  | TOKEN_MUXEXTERNAL { addNumber(TOKEN_MODE, TOKEN_MUXEXTERNAL); }
  | TOKEN_MUXAUTO { addNumber(TOKEN_MODE, TOKEN_MUXAUTO); }
  ;

/* ---- Controller image, VPD and maintenance commands ---- */

PersistentPageUpdate
  : CtrlNum TOKEN_SET TOKEN_PERSISTENTPAGE fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_PERSISTENTPAGE); }
  ;

DASmartPollInt
  : CtrlNum TOKEN_SET TOKEN_DA_SMARTPOLLINTERVAL TOKEN_EQUAL TOKEN_NUMBER
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROP_FACT);
        addOption(TOKEN_SET, $3); addOption(TOKEN_DA_SMARTPOLLINTERVAL, $5); }
  | CtrlNum TOKEN_SHOW TOKEN_DA_SMARTPOLLINTERVAL
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SET_CTRL_PROP_FACT);
        addOption(TOKEN_SHOW, $3); addOption(TOKEN_DA_SMARTPOLLINTERVAL, $3); }
  ;

SetClkMode
  : LaneNum TOKEN_SET TOKEN_CLOCKMODE TOKEN_EQUAL TOKEN_NUMBER
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROP_FACT); addOption(TOKEN_CLOCKMODE, $5); }
  ;

GetImage
  : CtrlNum TOKEN_GET TOKEN_BIOS fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_GET_IMAGE); addEmpty(TOKEN_BIOS); }
  | CtrlNum TOKEN_GET TOKEN_FIRMWARE fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_GET_IMAGE); addEmpty(TOKEN_FIRMWARE); }
  | CtrlNum TOKEN_GET TOKEN_FWBACKUP fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_GET_IMAGE); addEmpty(TOKEN_FWBACKUP); }
  | CtrlNum TOKEN_GET TOKEN_NVDATA fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_GET_IMAGE); addEmpty(TOKEN_NVDATA); }
  | CtrlNum TOKEN_GET TOKEN_FLASH fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_GET_IMAGE); addEmpty(TOKEN_FLASH); }
  | CtrlNum TOKEN_GET TOKEN_MPB fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_GET_IMAGE); addEmpty(TOKEN_MPB); }
  | CtrlNum TOKEN_GET TOKEN_FLASH pathNameOneFwType pathNameTwoFwType
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_GET_NON_OP_IMAGE); addEmpty(TOKEN_FLASH); }
  ;

SetGetVPD
  : setVPD
  | getVPD
  ;

setVPD
  : CtrlNum TOKEN_SET TOKEN_VPD fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_VPD); addEmpty(TOKEN_VPD); }
  | CtrlNum TOKEN_SET TOKEN_VPD TOKEN_REGION TOKEN_EQUAL TOKEN_NUMBER fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_VPD); addEmpty(TOKEN_VPD); addOption(TOKEN_REGION, $6); }
  | CtrlNum TOKEN_GET TOKEN_VPD TOKEN_REGION TOKEN_EQUAL TOKEN_NUMBER fileName
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_GET_VPD); addEmpty(TOKEN_VPD); addOption(TOKEN_REGION, $6); }
  ;

getVPD
  : CtrlNum TOKEN_GET TOKEN_VPD fileName
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_GET_VPD); addEmpty(TOKEN_VPD); }
  | CtrlNum TOKEN_SHOW TOKEN_VPD
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_SHOW_IT_VPD); addEmpty(TOKEN_VPD); }
  ;

GetSBR
  : CtrlNum TOKEN_GET TOKEN_SBR TOKEN_PRIMARY fileName
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_GET_SBR); addEmpty(TOKEN_SBR); addEmpty(TOKEN_PRIMARY); }
  | CtrlNum TOKEN_GET TOKEN_SBR TOKEN_SECONDARY fileName
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_GET_SBR); addEmpty(TOKEN_SBR); addEmpty(TOKEN_SECONDARY); }
  ;

CtrlErase
  : CtrlNum CtrlEraseOpt
  ;

CtrlEraseOpt
  : TOKEN_ERASE TOKEN_NVSRAM { setVerbAndId(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE); addEmpty(TOKEN_NVSRAM); }
  | TOKEN_ERASE TOKEN_FWBACKUP { setVerbAndId(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE); addEmpty(TOKEN_FWBACKUP); }
  | TOKEN_ERASE TOKEN_PERCONFPAGE { setVerbAndId(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE); addEmpty(TOKEN_PERCONFPAGE); }
  | TOKEN_ERASE TOKEN_MPB { setVerbAndId(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE); addEmpty(TOKEN_MPB); }
  | TOKEN_ERASE TOKEN_BOOTSERVICES { setVerbAndId(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE); addEmpty(TOKEN_BOOTSERVICES); }
  | TOKEN_ERASE TOKEN_QVFW { setVerbAndId(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE); addEmpty(TOKEN_QVFW); }
  | TOKEN_ERASE TOKEN_ALL { setVerbAndId(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE); addEmpty(TOKEN_ALL); }
  | TOKEN_ERASE TOKEN_ALL TOKEN_EXCLUDEMFG { setVerbAndId(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE); addEmpty(TOKEN_EXCLUDEMFG); }
  | TOKEN_ERASE TOKEN_ALL fileName { setVerbAndId(TOKEN_ERASE, TOKEN_CPID_QV_CTRL_ERASE); addEmpty(TOKEN_ALL); }
  | TOKEN_ERASE TOKEN_ALL TOKEN_EXCLUDEMFG fileName { setVerbAndId(TOKEN_ERASE, TOKEN_CPID_QV_CTRL_ERASE); addEmpty(TOKEN_EXCLUDEMFG); }
  ;

FlashErase
  : CtrlNum ctrlFlashEraseOpt
  ;

ctrlFlashEraseOpt
  : TOKEN_FLASHERASE { setVerbAndId(TOKEN_FLASHERASE, TOKEN_CPID_CTRL_FLASHERASE); }
  ;

Restart
  : CtrlNum RestartOpt
  ;

RestartOpt
  : TOKEN_RESTART { setVerbAndId(TOKEN_RESTART, TOKEN_CPID_CTRL_RESTART); }
  ;

ShutDown
  : CtrlNum ShutDownOpt
  ;

ShutDownOpt
  : TOKEN_SHUTDOWN { setVerbAndId(TOKEN_SHUTDOWN, TOKEN_CPID_CTRL_SHUTDOWN); }
  ;

PciLinkSpeed
  : CtrlNum TOKEN_SET TOKEN_PCI_SET_LINKSPEED TOKEN_EQUAL TOKEN_NUMBER
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_FACTORY_SET_PCILINKSPPED); addOption(TOKEN_PCI_SET_LINKSPEED, $5); }
  ;

Transform
  : CtrlNum ctrlTransformOpt
  ;

ctrlTransformOpt
  : TOKEN_TRANSFORM TOKEN_IQV { setVerbAndId(TOKEN_TRANSFORM, TOKEN_CPID_CTRL_TRANSFORM); }
  ;

PreservedCache
  : CtrlNum TOKEN_SHOW TOKEN_PRESERVED_CACHE
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_PRESERVED_CACHE); addEmpty(TOKEN_PRESERVED_CACHE); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList OptDelete TOKEN_PRESERVED_CACHE forceOption
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_PRESERVED_CACHE); addEmpty(TOKEN_PRESERVED_CACHE); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL OptDelete TOKEN_PRESERVED_CACHE forceOption
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_PRESERVED_CACHE);
        addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL); addEmpty(TOKEN_PRESERVED_CACHE); }
  ;

FlushCache
  : CtrlNum TOKEN_FLUSH { setVerbAndId(TOKEN_FLUSH, TOKEN_CPID_FLUSH_CACHE); }
  ;

DgMirror
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_ADD TOKEN_MIRROR TOKEN_SOURCE_PATH TOKEN_EQUAL TOKEN_NUMBER
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_DG_MIRROR); addOption(TOKEN_SOURCE_PATH, $9); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_ADD TOKEN_MIRROR TOKEN_SOURCE_PATH TOKEN_EQUAL TOKEN_NUMBER TOKEN_FORCE
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_DG_MIRROR); addOption(TOKEN_SOURCE_PATH, $9); addEmpty(TOKEN_FORCE); }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_ADD TOKEN_MIRROR TOKEN_SOURCE_PATH TOKEN_EQUAL TOKEN_NUMBER
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_DG_MIRROR); addNumber(TOKEN_OBJ_DG, TOKEN_OBJ_ALL);
        addOption(TOKEN_SOURCE_PATH, $8); }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_ADD TOKEN_MIRROR TOKEN_SOURCE_PATH TOKEN_EQUAL TOKEN_NUMBER TOKEN_FORCE
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_DG_MIRROR); addNumber(TOKEN_OBJ_DG, TOKEN_OBJ_ALL);
        addOption(TOKEN_SOURCE_PATH, $8); addEmpty(TOKEN_FORCE); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_SPLIT TOKEN_MIRROR
      { setVerbAndId(TOKEN_SPLIT, TOKEN_CPID_DG_MIRROR); }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_SPLIT TOKEN_MIRROR
      { setVerbAndId(TOKEN_SPLIT, TOKEN_CPID_DG_MIRROR); addNumber(TOKEN_OBJ_DG, TOKEN_OBJ_ALL); }
  ;

CtrlConnectorMode
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_CONNECTORMODE MODENumberList TOKEN_SHOW
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_CONNECTORMODE); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_MODE_ALL TOKEN_SHOW
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_CONNECTORMODE); addNumber(TOKEN_OBJ_CONNECTORMODE, TOKEN_OBJ_ALL); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_CONNECTORMODE MODENumberList TOKEN_SET TOKEN_MODE TOKEN_EQUAL MUXModeOpt
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_CONNECTORMODE); }
  ;

/* ---- Controller firmware flash ---- */

pathName
  : TOKEN_SOURCE_PATH TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_SOURCE_PATH, $3); }
  ;

localeoption
  : TOKEN_DUAL { addOption(TOKEN_DUAL, $1); }
  | TOKEN_ACTIVE { addOption(TOKEN_ACTIVE, $1); }
  | TOKEN_BACKUP { addOption(TOKEN_BACKUP, $1); }
  ;

locale
  : TOKEN_LOCALE TOKEN_EQUAL localeoption { addOption(TOKEN_LOCALE, $3); }
  ;

fwtype
  : %empty { addOption(TOKEN_FWTYPE, "0"); }
  | TOKEN_FWTYPE TOKEN_EQUAL TOKEN_NUMBER
      { if (std::atoi($3) == 2) setCommandId(TOKEN_CPID_GG_FLASH); addOption(TOKEN_FWTYPE, $3); }
  ;

pathNameFwType
  : fileName locale fwtype
  | fileName fwtype
  ;

pathNameOneFwType
  : fileNameOne fwtype
  ;

pathNameTwoFwType
  : fileNameTwo fwtype
  ;

OptionForceTmp
  : %empty
  | TOKEN_FORCE { addOption(TOKEN_FORCE, $1); }
  ;

optionDownloadForce
  : %empty
  | TOKEN_FORCE { addOption(TOKEN_FORCE, $1); }
  | TOKEN_FORCE_HCB { addOption(TOKEN_FORCE_HCB, $1); }
  | TOKEN_FORCECLOSE { addOption(TOKEN_FORCECLOSE, $1); }
  ;

FlashCtrlFw
  : CtrlNum ctrlFwFlashOpt
  ;

ctrlFwFlashOpt
  : TOKEN_DOWNLOAD { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_CTRL_FWFLASH); } ctrlFwFlashOption optionDownloadForce
  ;

ctrlFwFlashOption
  : pathNameFwType
  | TOKEN_BIOS pathNameFwType { addEmpty(TOKEN_BIOS); }
  | TOKEN_BIOS pathNameFwType TOKEN_NORESET { addEmpty(TOKEN_BIOS); addOption(TOKEN_NORESET, $2); }
  | TOKEN_EFIBIOS pathNameFwType { addEmpty(TOKEN_EFIBIOS); }
  | TOKEN_EFIBIOS pathNameFwType TOKEN_NORESET { addEmpty(TOKEN_EFIBIOS); addOption(TOKEN_NORESET, $2); }
  | TOKEN_CPLD pathNameFwType { addEmpty(TOKEN_CPLD); }
  | TOKEN_CPLD pathNameFwType TOKEN_NORESET { addEmpty(TOKEN_CPLD); addOption(TOKEN_NORESET, $2); }
  | TOKEN_PMCU pathNameFwType { addEmpty(TOKEN_PMCU); }
  | TOKEN_FCODE pathNameFwType { addEmpty(TOKEN_FCODE); }
  | TOKEN_FCODE pathNameFwType TOKEN_NORESET { addEmpty(TOKEN_FCODE); addOption(TOKEN_NORESET, $2); }
  | pathNameFwType TOKEN_NORESET { addEmpty(TOKEN_NORESET); }
  | pathNameFwType TOKEN_NOSIGCHK { addOption(TOKEN_NOSIGCHK, $2); }
  | pathNameFwType TOKEN_NOVERCHK { addOption(TOKEN_NOVERCHK, $2); }
  | pathNameFwType TOKEN_RESETNOW { addOption(TOKEN_RESETNOW, $2); }
  | pathNameFwType TOKEN_MASTERBB { addOption(TOKEN_MASTERBB, $2); }
  | pathNameFwType TOKEN_NOSIGCHK TOKEN_NOVERCHK { addOption(TOKEN_NOSIGCHK, $2); addOption(TOKEN_NOVERCHK, $3); }
  | pathNameFwType TOKEN_NOVERCHK TOKEN_NORESET { addOption(TOKEN_NOVERCHK, $2); addOption(TOKEN_NORESET, $3); }
  | pathNameFwType TOKEN_NORESET TOKEN_NOVERCHK { addOption(TOKEN_NORESET, $2); addOption(TOKEN_NOVERCHK, $3); }
  | pathNameFwType TOKEN_NOVERCHK TOKEN_NOSIGCHK { addOption(TOKEN_NOSIGCHK, $3); addOption(TOKEN_NOVERCHK, $2); }
  | pathNameFwType TOKEN_RESETNOW TOKEN_NOVERCHK { addOption(TOKEN_RESETNOW, $2); addOption(TOKEN_NOVERCHK, $3); }
  | pathNameFwType TOKEN_RESETNOW TOKEN_NOSIGCHK { addOption(TOKEN_NOSIGCHK, $3); addOption(TOKEN_RESETNOW, $2); }
  | pathNameFwType TOKEN_RESETNOW TOKEN_NOVERCHK TOKEN_NOSIGCHK
      { addOption(TOKEN_RESETNOW, $2); addOption(TOKEN_NOVERCHK, $3); addOption(TOKEN_NOSIGCHK, $4); }
  | pathNameFwType TOKEN_RESETNOW TOKEN_NOSIGCHK TOKEN_NOVERCHK
      { addOption(TOKEN_NOSIGCHK, $3); addOption(TOKEN_RESETNOW, $2); addOption(TOKEN_NOVERCHK, $4); }
  | fileName TOKEN_PACKAGE { addOption(TOKEN_PACKAGE, $2); setCommandId(TOKEN_CPID_CTRL_FWPAKFLASH); }
  ;

FlashCompleteCtrlFw
  : CtrlNum TOKEN_DOWNLOAD TOKEN_COMPLETEFLASH pathNameOneFwType pathNameTwoFwType
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_COMPLETE_CTRL_FWFLASH); addEmpty(TOKEN_COMPLETEFLASH); }
  | CtrlNum TOKEN_DOWNLOAD TOKEN_COMPLETEFLASH pathNameOneFwType pathNameTwoFwType TOKEN_FORCE_HCB
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_COMPLETE_CTRL_FWFLASH); addEmpty(TOKEN_COMPLETEFLASH);
        addEmpty(TOKEN_FORCE_HCB); }
  | CtrlNum TOKEN_DOWNLOAD TOKEN_COMPLETEFLASH pathNameFwType
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_COMPLETE_CTRL_FWFLASH); addEmpty(TOKEN_COMPLETEFLASH); }
  | CtrlNum TOKEN_DOWNLOAD TOKEN_COMPLETEFLASH pathNameFwType TOKEN_FORCE_HCB
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_COMPLETE_CTRL_FWFLASH); addEmpty(TOKEN_COMPLETEFLASH);
        addEmpty(TOKEN_FORCE_HCB); }
  | CtrlNum TOKEN_DOWNLOAD TOKEN_COMPONENT pathNameOneFwType pathNameTwoFwType
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_COMPONENT_CTRL_FWFLASH); addEmpty(TOKEN_COMPONENT); }
  ;

/* ---- Enclosure commands ---- */

EnclShow
  : EnclNum TOKEN_SHOW { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_ENCL_INFO); } EnclShowOptions
  ;

EnclShowOptions
  : %empty
  | TOKEN_ALL { addEmpty(TOKEN_ALL); }
  | TOKEN_STATUS { addEmpty(TOKEN_STATUS); }
  | TOKEN_STATUS TOKEN_EXTENDED { addEmpty(TOKEN_STATUS); addEmpty(TOKEN_EXTENDED); }
  | TOKEN_PHY_ERROR_COUNTERS { addEmpty(TOKEN_PHY_ERROR_COUNTERS); }
  ;

EnclTimeStampSet
  : EnclNum TOKEN_SET TOKEN_TIME TOKEN_EQUAL TOKEN_SYSTEMTIME
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_ENCL_INFO); addOption(TOKEN_TIME, $1); }
  ;

EnclFWDwnld
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_ENCLOSURE EnclNumList TOKEN_DOWNLOAD pathName forceActivateOption modeOption bufferIDOption chunkOption
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_ENCLOSURE EnclNumList TOKEN_DOWNLOAD pathName modeOption bufferIDOption chunkOption
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_ENCLOSURE EnclNumList TOKEN_DOWNLOAD pathName enclModeOptionE bufferIDOption chunkOption
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_ENCLOSURE EnclNumList TOKEN_DOWNLOAD modeOptionF bufferIDOption
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  ;

forceActivateOption
  : TOKEN_FORCEACTIVATE { addEmpty(TOKEN_FORCEACTIVATE); }
  ;

modeOption
  : %empty
  | TOKEN_MODE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_MODE, $3); }
  ;

bufferIDOption
  : %empty
  | TOKEN_BUFFERID TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_BUFFERID, $3); }
  ;

chunkOption
  : %empty
  | TOKEN_CHUNK_SIZE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_CHUNK_SIZE, $3); }
  ;

offlineOption
  : %empty
  | TOKEN_OFFLINE { addEmpty(TOKEN_OFFLINE); }
  ;

enclModeOptionE
  : TOKEN_MODE TOKEN_EQUAL TOKEN_OBJ_ENCLOSURE offlineOption
      { addEmpty(TOKEN_MODE); addEmpty(TOKEN_MODE_E); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_OBJ_ENCLOSURE offlineOption TOKEN_FORCEACTIVATE
      { addEmpty(TOKEN_FORCEACTIVATE); addEmpty(TOKEN_MODE); addEmpty(TOKEN_MODE_E); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_OBJ_ENCLOSURE offlineOption TOKEN_FORCEACTIVATE delay
      { addEmpty(TOKEN_FORCEACTIVATE); addEmpty(TOKEN_MODE); addEmpty(TOKEN_MODE_E); }
  ;

modeOptionE
  : TOKEN_MODE TOKEN_EQUAL TOKEN_OBJ_ENCLOSURE offlineOption
      { addEmpty(TOKEN_MODE); addEmpty(TOKEN_MODE_E); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_OBJ_ENCLOSURE offlineOption TOKEN_ACTIVATENOW
      { addEmpty(TOKEN_ACTIVATENOW); addEmpty(TOKEN_MODE); addEmpty(TOKEN_MODE_E); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_OBJ_ENCLOSURE offlineOption TOKEN_ACTIVATENOW delay
      { addEmpty(TOKEN_ACTIVATENOW); addEmpty(TOKEN_MODE); addEmpty(TOKEN_MODE_E); }
  ;

modeOptionF
  : TOKEN_MODE TOKEN_EQUAL TOKEN_FOREIGN offlineOption
      { addEmpty(TOKEN_MODE); addEmpty(TOKEN_MODE_F); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_FOREIGN offlineOption delay
      { addEmpty(TOKEN_MODE); addEmpty(TOKEN_MODE_F); }
  ;

/* ---- Physical-drive commands ---- */

PdShow
  : PdNum TOKEN_SHOW { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_DRIVE_INFO); } PdShowOptions
  ;

PdShowOptions
  : %empty
  | TOKEN_ALL { addEmpty(TOKEN_ALL); }
  | TOKEN_REBUILD { addEmpty(TOKEN_REBUILD); setCommandId(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  | TOKEN_INITIALIZATION { addEmpty(TOKEN_INITIALIZATION); setCommandId(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  | TOKEN_INIT { addEmpty(TOKEN_INITIALIZATION); setCommandId(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  | TOKEN_COPYBACK { addEmpty(TOKEN_COPYBACK); setCommandId(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  | TOKEN_SECURITYKEY TOKEN_KEYID { addEmpty(TOKEN_KEYID); }
  | TOKEN_POH TOKEN_IGNORESELFTEST { addEmpty(TOKEN_POH); addEmpty(TOKEN_IGNORESELFTEST); }
  | TOKEN_POH { addEmpty(TOKEN_POH); }
  | TOKEN_ERASE { addEmpty(TOKEN_ERASE); setCommandId(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  | TOKEN_SANITIZE { addEmpty(TOKEN_SANITIZE); setCommandId(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  | TOKEN_PHY_ERROR_COUNTERS { addEmpty(TOKEN_PHY_ERROR_COUNTERS); setCommandId(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  | TOKEN_SCNVRAM { addEmpty(TOKEN_SHOW); addEmpty(TOKEN_SCNVRAM); setCommandId(TOKEN_CPID_SC_NVRAM); }
  | TOKEN_SMART { addEmpty(TOKEN_SMART); setCommandId(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  | TOKEN_PATROLREAD { addEmpty(TOKEN_PATROLREAD); setCommandId(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  | TOKEN_JBOD { addOption(TOKEN_JBOD, "0"); setCommandId(TOKEN_CPID_SHOW_DRIVE_INFO); }
  | TOKEN_JBOD TOKEN_ALL { addOption(TOKEN_JBOD, "1"); setCommandId(TOKEN_CPID_SHOW_DRIVE_INFO); }
  | TOKEN_ERRORCOUNTERS { addEmpty(TOKEN_ERRORCOUNTERS); setCommandId(TOKEN_CPID_SHOW_DRV_OPER_STAT); }
  ;

PdClear
  : PdNum TOKEN_CLEAR TOKEN_SCNVRAM
      { setVerbAndId(TOKEN_CLEAR, TOKEN_CPID_SC_NVRAM); addEmpty(TOKEN_CLEAR); addEmpty(TOKEN_SCNVRAM); }
  ;

AddHSP
  : PdNum TOKEN_ADD TOKEN_HOTSPARE_DRIVE
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_ADD_HSP_DRIVE); setObjectType(6); }
    ArrayOption HSPProperties
  ;

ArrayOption
  : %empty
  | TOKEN_DG TOKEN_EQUAL ArrNumList { addEmpty(TOKEN_DG); }
  ;

HSPProperties
  : %empty
  | TOKEN_ENCL_AFFINITY { addEmpty(TOKEN_ENCL_AFFINITY); }
  | TOKEN_NONREVERTIBLE { addEmpty(TOKEN_NONREVERTIBLE); }
  | TOKEN_ENCL_AFFINITY TOKEN_NONREVERTIBLE { addEmpty(TOKEN_ENCL_AFFINITY); addEmpty(TOKEN_NONREVERTIBLE); }
  ;

DeleteHSP
  : PdNum OptDelete TOKEN_HOTSPARE_DRIVE { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_DELETE_HSP_DRIVE); }
  ;

DriveOperation
  : PdNum TOKEN_START StartDrvOp { setVerbAndId(TOKEN_START, TOKEN_CPID_START_DRV_OPERATION); }
  | PdNum TOKEN_STOP StopDrvOp { setVerbAndId(TOKEN_STOP, TOKEN_CPID_STOP_DRV_OPERATION); }
  | PdNum TOKEN_PAUSE PauseResumeDrvOp { setVerbAndId(TOKEN_PAUSE, TOKEN_CPID_PAUSE_DRV_OPERATION); }
  | PdNum TOKEN_RESUME PauseResumeDrvOp { setVerbAndId(TOKEN_RESUME, TOKEN_CPID_RESUME_DRV_OPERATION); }
  | PdNum TOKEN_RESET ResetDrvOp { setVerbAndId(TOKEN_RESET, TOKEN_CPID_CTRL_RESET_PHY_ERROR); }
  | PdNum TOKEN_RESET ResetCableDrvErrCntrs { setVerbAndId(TOKEN_RESET, TOKEN_CPID_CTRL_RESET_PHY_ERROR); }
  ;

ResetDrvOp
  : TOKEN_PHY_ERROR_COUNTERS { addEmpty(TOKEN_PHY_ERROR_COUNTERS); }
  ;

ResetCableDrvErrCntrs
  : TOKEN_ERRORCOUNTERS TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_NUMBER
      { addEmpty(TOKEN_ERRORCOUNTERS); addOption(TOKEN_RAID_TYPE, $4); }
  ;

/* The copyback target keeps the option keys of the older syntax: 410 for
 * the enclosure and 449 for the slot. */
StartDrvOp
  : TOKEN_REBUILD { addEmpty(TOKEN_REBUILD); }
  | TOKEN_INITIALIZATION { addEmpty(TOKEN_INITIALIZATION); }
  | TOKEN_INIT { addEmpty(TOKEN_INITIALIZATION); }
  | TOKEN_LOCATE { addEmpty(TOKEN_LOCATE); }
  | TOKEN_COPYBACK TOKEN_TARGET TOKEN_EQUAL TOKEN_NUMBER TOKEN_COLON TOKEN_NUMBER
      { addEmpty(TOKEN_COPYBACK); addOption(410, $4); addOption(449, $6); }
  | TOKEN_COPYBACK TOKEN_TARGET TOKEN_EQUAL TOKEN_COLON TOKEN_NUMBER
      { addEmpty(TOKEN_COPYBACK); addOption(410, "65535"); addOption(449, $5); }
  | TOKEN_ERASE drvErasePatternOption { addEmpty(TOKEN_ERASE); }
  | TOKEN_SANITIZE TOKEN_OVERWRITE auseOpts invertOpt owCountOpt overwritePattOpts
      { addEmpty(TOKEN_SANITIZE); addEmpty(TOKEN_OVERWRITE); }
  | TOKEN_SANITIZE TOKEN_CRYPTOERASE auseOpts { addEmpty(TOKEN_SANITIZE); addEmpty(TOKEN_CRYPTOERASE); }
  | TOKEN_SANITIZE TOKEN_BLOCKERASE auseOpts { addEmpty(TOKEN_SANITIZE); addEmpty(TOKEN_BLOCKERASE); }
  ;

StopDrvOp
  : TOKEN_REBUILD { addEmpty(TOKEN_REBUILD); }
  | TOKEN_INITIALIZATION { addEmpty(TOKEN_INITIALIZATION); }
  | TOKEN_INIT { addEmpty(TOKEN_INITIALIZATION); }
  | TOKEN_LOCATE { addEmpty(TOKEN_LOCATE); }
  | TOKEN_COPYBACK { addEmpty(TOKEN_COPYBACK); }
  | TOKEN_ERASE { addEmpty(TOKEN_ERASE); }
  ;

PauseResumeDrvOp
  : TOKEN_REBUILD { addEmpty(TOKEN_REBUILD); }
  | TOKEN_COPYBACK { addEmpty(TOKEN_COPYBACK); }
  ;

auseOpts
  : %empty
  | TOKEN_AUSE { addOption(TOKEN_AUSE, $1); }
  ;

invertOpt
  : %empty
  | TOKEN_INVERT { addOption(TOKEN_INVERT, $1); }
  ;

owCountOpt
  : %empty
  | TOKEN_OVERWRITECOUNT TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_OVERWRITECOUNT, $3); }
  ;

overwritePattOpts
  : %empty
  | TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER
    TOKEN_ERASEPATTERN_C TOKEN_EQUAL TOKEN_NUMBER TOKEN_ERASEPATTERN_D TOKEN_EQUAL TOKEN_NUMBER
      { addOption(TOKEN_ERASEPATTERN_A, $3); addOption(TOKEN_ERASEPATTERN_B, $6);
        addOption(TOKEN_ERASEPATTERN_C, $9); addOption(TOKEN_ERASEPATTERN_D, $12); }
  ;

erasePatterns
  : %empty
  | TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_ERASEPATTERN_A, $3); }
  | TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_ERASEPATTERN_B, $3); }
  | TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER
      { addOption(TOKEN_ERASEPATTERN_A, $3); addOption(TOKEN_ERASEPATTERN_B, $6); }
  ;

simplePattern
  : %empty
  | TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_ERASEPATTERN_A, $3); }
  | TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_ERASEPATTERN_B, $3); }
  ;

drvErasePatternOption
  : %empty { addEmpty(TOKEN_SIMPLE); }
  | TOKEN_SIMPLE { addEmpty(TOKEN_SIMPLE); } simplePattern
  | TOKEN_NORMAL { addEmpty(TOKEN_NORMAL); } erasePatterns
  | TOKEN_THOROUGH { addEmpty(TOKEN_THOROUGH); } erasePatterns
  | TOKEN_STANDARD { addEmpty(TOKEN_STANDARD); }
  | TOKEN_THREE_PASS { addEmpty(TOKEN_THREE_PASS); }
  | TOKEN_CRYPTO { addEmpty(TOKEN_CRYPTO); } erasePatterns
  ;

SetDrvState
  : PdNum TOKEN_SET { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_DRV_STATE); } drvState
  | PdNum OptDelete TOKEN_JBOD forceOption
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_DRV_STATE); addEmpty(TOKEN_DELETE); }
  ;

drvState
  : TOKEN_OFFLINE { addEmpty(TOKEN_OFFLINE); }
  | TOKEN_JBOD forceOption { addEmpty(TOKEN_JBOD); }
  | TOKEN_ONLINE { addEmpty(TOKEN_ONLINE); }
  | TOKEN_MISSING { addEmpty(TOKEN_MISSING); }
  | TOKEN_GOOD { addEmpty(TOKEN_GOOD); }
  | TOKEN_GOOD TOKEN_FORCE { addEmpty(TOKEN_GOOD); addEmpty(TOKEN_FORCE); }
  | TOKEN_BOOTDRIVE TOKEN_EQUAL onOffOption { addEmpty(TOKEN_BOOTDRIVE); }
  | TOKEN_SECURITY TOKEN_EQUAL TOKEN_ON { addNumber(TOKEN_SECURITY, TOKEN_ON); }
  | TOKEN_TASKMGMT taskmgmtopts { addEmpty(TOKEN_TASKMGMT); }
  ;

onOffOption
  : TOKEN_ON { addEmpty(TOKEN_ON); }
  | TOKEN_OFF { addEmpty(TOKEN_OFF); }
  ;

taskmgmtopts
  : TOKEN_STOP { addEmpty(TOKEN_STOP); }
  | TOKEN_RESET { addEmpty(TOKEN_RESET); }
  | TOKEN_LUNRESET { addEmpty(TOKEN_LUNRESET); }
  ;

ReplaceMissingDrv
  : PdNum TOKEN_INSERT TOKEN_DG TOKEN_EQUAL TOKEN_NUMBER TOKEN_ARRAY TOKEN_EQUAL TOKEN_NUMBER TOKEN_ROWNUM TOKEN_EQUAL TOKEN_NUMBER
      { setVerbAndId(TOKEN_INSERT, TOKEN_CPID_REPLACE_MISSING_DRV);
        addOption(TOKEN_DG, $5); addOption(TOKEN_ARRAY, $8); addOption(TOKEN_ROWNUM, $11); }
  ;

SpinDrv
  : PdNum TOKEN_SPINUP { setVerbAndId(TOKEN_SET, TOKEN_CPID_START_DRV_OPERATION); addEmpty(TOKEN_SPINUP); }
  | PdNum TOKEN_SPINDOWN { setVerbAndId(TOKEN_SET, TOKEN_CPID_START_DRV_OPERATION); addEmpty(TOKEN_SPINDOWN); }
  ;

drvFWDwnld
  : PdNum TOKEN_DOWNLOAD pathName sataBridgeOption modeOption parallel chunkOption
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  | PdNum TOKEN_DOWNLOAD pathName modeOption parallel chunkOption
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  | PdNum TOKEN_DOWNLOAD TOKEN_STATUS
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); addEmpty(TOKEN_STATUS); }
  | PdNum TOKEN_DOWNLOAD pathName modeOptionE chunkOption
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  | PdNum TOKEN_DOWNLOAD modeOptionF
      { setVerbAndId(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  ;

sataBridgeOption
  : TOKEN_SATA_BRIDGE { addEmpty(TOKEN_SATA_BRIDGE); }
  ;

parallel
  : %empty
  | TOKEN_PARALLEL forceOption { addEmpty(TOKEN_PARALLEL); }
  ;

drvInstSecureErase
  : PdNum TOKEN_SECUREERASE forceOption
      { setVerbAndId(TOKEN_START, TOKEN_CPID_START_DRV_OPERATION); addEmpty(TOKEN_SECUREERASE); }
  ;

/* ---- Battery and energy-pack commands ---- */

CtrlNumBbu
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_BBU { addEmpty(TOKEN_OBJ_BBU); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_HV { addEmpty(TOKEN_OBJ_HV); }
  ;

CtrlBBUMfg
  : CtrlNumBbu TOKEN_SET TOKEN_MFG fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_BBUMFG); addEmpty(TOKEN_MFG); }
  ;

CtrlBBUSet
  : CtrlNumBbu bbuSetCmdOpt
  ;

bbuSetCmdOpt
  : TOKEN_SET { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_BBUSET); } bbuSetOptWithOring
  | TOKEN_START { setVerbAndId(TOKEN_START, TOKEN_CPID_CTRL_BBUSET); } bbuJobString
  ;

bbuJobString
  : TOKEN_LEARNJOB { addEmpty(TOKEN_LEARNJOB); }
  ;

bbuSetOptWithOring
  : bbuSetOpt
  | bbuSetOpt bbuSetOptWithOring
  ;

bbuSetOpt
  : TOKEN_BBULEARN_INT TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_BBULEARN_INT, $3); }
  | TOKEN_BBUMODE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_BBUMODE, $3); }
  | TOKEN_BBUAUTOLEARNMODE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_BBUAUTOLEARNMODE, $3); }
  | TOKEN_POWERMODE TOKEN_EQUAL TOKEN_SLEEP { addOption(TOKEN_POWERMODE, $3); }
  | TOKEN_WRITEACCESS TOKEN_EQUAL TOKEN_SEALED { addOption(TOKEN_WRITEACCESS, $3); }
  | TOKEN_BBULEARN_STARTTIME TOKEN_EQUAL TOKEN_OFF { addOption(TOKEN_BBULEARN_STARTTIME, $3); }
  | TOKEN_BBULEARN_STARTTIME TOKEN_EQUAL weekDay TOKEN_NUMBER
      { addOption(TOKEN_BBULEARN_STARTTIME, $3); addOption(TOKEN_BBULEARN_STARTTIME, $4); }
  ;

weekDay
  : TOKEN_SUN | TOKEN_MON | TOKEN_TUE | TOKEN_WED | TOKEN_THU | TOKEN_FRI | TOKEN_SAT
  ;

RetentionTest
  : CtrlNumBbu TOKEN_START TOKEN_RETENTIONTEST
      { setVerbAndId(TOKEN_START, TOKEN_CPID_BBU_RETENTIONTEST); addEmpty(TOKEN_RETENTIONTEST); }
  ;

CtrlBBUShow
  : CtrlNumBbu TOKEN_SHOW { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_BBUINFO); } bbuShowCmdOptWithOring
  ;

bbuShowCmdOptWithOring
  : %empty { addEmpty(TOKEN_BBU_SHOW); }
  | bbuShowOptList
  ;

bbuShowOptList
  : bbuShowOpt
  | bbuShowOpt bbuShowOptList
  ;

bbuShowOpt
  : TOKEN_ALL { addEmpty(TOKEN_ALL); }
  | TOKEN_STATUS { addEmpty(TOKEN_STATUS); }
  | TOKEN_LEARNJOB { addEmpty(TOKEN_LEARNJOB); }
  | TOKEN_BBU_PROP { addEmpty(TOKEN_BBU_PROP); }
  | TOKEN_MODES { addEmpty(TOKEN_MODES); }
  | TOKEN_BBU_GASGAUGEGEEPDATA TOKEN_OFFSET TOKEN_EQUAL valueOpt TOKEN_NUMBYTES TOKEN_EQUAL TOKEN_NUMBER
      { addEmpty(TOKEN_BBU_GASGAUGEGEEPDATA); addOption(TOKEN_OFFSET, $4); addOption(TOKEN_NUMBYTES, $7); }
  ;

CtrlMCBBUShow
  : CtrlNum TOKEN_SHOW TOKEN_ENERGYPACK
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_MCINFO); addEmpty(TOKEN_ENERGYPACK); }
  ;

/* ---- Virtual-drive show, properties and operations ---- */

VdShow
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SHOW
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_VD_INFO); } VdShowOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SHOW
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_VD_INFO); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL); }
    VdShowOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SHOW TOKEN_EXPANSION
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_VD_EXPANSION); addNumber(TOKEN_SHOW, TOKEN_SHOW); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SHOW TOKEN_EXPANSION
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_VD_EXPANSION); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        addNumber(TOKEN_SHOW, TOKEN_SHOW); }
  ;

VdShowOptions
  : %empty
  | TOKEN_ALL { addEmpty(TOKEN_ALL); }
  | TOKEN_INIT { addEmpty(TOKEN_INIT); }
  | TOKEN_CC { addEmpty(TOKEN_CC); }
  | TOKEN_BGI { addEmpty(TOKEN_BGI); }
  | TOKEN_AUTOBGI { addEmpty(TOKEN_AUTOBGI); }
  | TOKEN_UNMAP { addEmpty(TOKEN_UNMAP); }
  | TOKEN_MIGRATE { addEmpty(TOKEN_MIGRATE); }
  | TOKEN_ERASE { addEmpty(TOKEN_ERASE); }
  | TOKEN_VFMAP { setCommandId(TOKEN_CPID_LD_VFMAP); addEmpty(TOKEN_VFMAP); }
  ;

VdSet
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SET
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_VD_PROPERTY); } SetVdOptionWithOring
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SET
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_VD_PROPERTY); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL); }
    SetVdOptionWithOring
  ;

SetVdOptionWithOring
  : VdSetOptions
  | VdSetOptions SetVdOptionWithOring
  ;

VdSetOptions
  : WcOption | RcOption | IoOption | AccOption | DcOption | NameOption | Ls3Option
  | autoBgiOption | SSCEnblOption | SecurityEnblOption | HideVdOptions | UNmapVdOptions
  | BootDrvOption | EmulationTypeOption | HostAccessOption | piDsblOption | cboption
  | vfMapOption | Consistent
  ;

WcOption
  : TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_WT { addNumber(TOKEN_WRITE_CACHE, TOKEN_WT); }
  | TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_WB { addNumber(TOKEN_WRITE_CACHE, TOKEN_WB); }
  | TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_FWB { addNumber(TOKEN_WRITE_CACHE, TOKEN_FWB); }
  | TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_AWB { addNumber(TOKEN_WRITE_CACHE, TOKEN_AWB); }
  ;

RcOption
  : TOKEN_RC TOKEN_EQUAL TOKEN_RA { addNumber(TOKEN_RC, TOKEN_RA); }
  | TOKEN_RC TOKEN_EQUAL TOKEN_RAN { addNumber(TOKEN_RC, TOKEN_RAN); }
  ;

IoOption
  : TOKEN_IOPOLICY TOKEN_EQUAL TOKEN_CIO { addNumber(TOKEN_IOPOLICY, TOKEN_CIO); }
  | TOKEN_IOPOLICY TOKEN_EQUAL TOKEN_DIO { addNumber(TOKEN_IOPOLICY, TOKEN_DIO); }
  ;

AccOption
  : TOKEN_ACCPOLICY TOKEN_EQUAL TOKEN_ACCESS_RW { addNumber(TOKEN_ACCPOLICY, TOKEN_ACCESS_RW); }
  | TOKEN_ACCPOLICY TOKEN_EQUAL TOKEN_ACCESS_RO { addNumber(TOKEN_ACCPOLICY, TOKEN_ACCESS_RO); }
  | TOKEN_ACCPOLICY TOKEN_EQUAL TOKEN_ACCESS_BLK { addNumber(TOKEN_ACCPOLICY, TOKEN_ACCESS_BLK); }
  | TOKEN_ACCPOLICY TOKEN_EQUAL TOKEN_RMV_BLKD { addNumber(TOKEN_ACCPOLICY, TOKEN_RMV_BLKD); }
  ;

DcOption
  : TOKEN_PDCACHE TOKEN_EQUAL TOKEN_ON { addNumber(TOKEN_PDCACHE, TOKEN_ON); }
  | TOKEN_PDCACHE TOKEN_EQUAL TOKEN_OFF { addNumber(TOKEN_PDCACHE, TOKEN_OFF); }
  | TOKEN_PDCACHE TOKEN_EQUAL TOKEN_DEFAULT { addNumber(TOKEN_PDCACHE, TOKEN_DEFAULT); }
  ;

NameOption
  : TOKEN_NAME TOKEN_EQUAL CSAlphaNum
  ;

Ls3Option
  : TOKEN_LS TOKEN_EQUAL TOKEN_DEFAULT { addNumber(TOKEN_LS, TOKEN_DEFAULT); }
  | TOKEN_LS TOKEN_EQUAL TOKEN_MUXAUTO { addNumber(TOKEN_LS, TOKEN_MUXAUTO); }
  | TOKEN_LS TOKEN_EQUAL TOKEN_NONE { addNumber(TOKEN_LS, TOKEN_NONE); }
  | TOKEN_LS TOKEN_EQUAL TOKEN_MAX { addNumber(TOKEN_LS, TOKEN_MAX); }
  | TOKEN_LS TOKEN_EQUAL TOKEN_MAX_NOCACH { addNumber(TOKEN_LS, TOKEN_MAX_NOCACH); }
  ;

onOffValue
  : TOKEN_ON { $$ = numberText(TOKEN_ON); }
  | TOKEN_OFF { $$ = numberText(TOKEN_OFF); }
  ;

autoBgiOption
  : TOKEN_AUTOBGI TOKEN_EQUAL onOffValue { addOption(TOKEN_AUTOBGI, $3); }
  ;

SSCEnblOption
  : TOKEN_SSDCACHING TOKEN_EQUAL onOffValue { addOption(TOKEN_SSDCACHING, $3); }
  ;

SecurityEnblOption
  : TOKEN_SECURITY TOKEN_EQUAL onOffValue { addOption(TOKEN_SECURITY, $3); }
  ;

HideVdOptions
  : TOKEN_HIDE TOKEN_EQUAL onOffValue { addOption(TOKEN_HIDE, $3); }
  ;

UNmapVdOptions
  : TOKEN_UNMAP TOKEN_EQUAL onOffValue { addOption(TOKEN_UNMAP, $3); }
  ;

BootDrvOption
  : TOKEN_BOOTDRIVE TOKEN_EQUAL onOffValue { addOption(TOKEN_BOOTDRIVE, $3); }
  ;

EmulationTypeOption
  : TOKEN_EMULATION_TYPE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_EMULATION_TYPE, $3); }
  ;

HostAccessOption
  : TOKEN_HOSTACCESS TOKEN_EQUAL TOKEN_SHARED { addNumber(TOKEN_HOSTACCESS, TOKEN_SHARED); }
  | TOKEN_HOSTACCESS TOKEN_EQUAL TOKEN_NONSHARED { addNumber(TOKEN_HOSTACCESS, TOKEN_NONSHARED); }
  ;

piDsblOption
  : TOKEN_PI TOKEN_EQUAL TOKEN_OFF { addNumber(TOKEN_PI, TOKEN_OFF); }
  ;

cboption
  : cbsize cbmode { addOption(TOKEN_CACHEBYPASSSIZE, $1); addOption(TOKEN_CACHEBYPASSMODE, $2); }
  ;

cbsize
  : TOKEN_CACHEBYPASSSIZE TOKEN_EQUAL TOKEN_NUMBER { $$ = $3; }
  ;

cbmode
  : TOKEN_CACHEBYPASSMODE TOKEN_EQUAL TOKEN_NUMBER { $$ = $3; }
  ;

AccessOption
  : TOKEN_ACCESS TOKEN_EQUAL TOKEN_ACCESS_RW { $$ = numberText(TOKEN_ACCESS_RW); }
  | TOKEN_ACCESS TOKEN_EQUAL TOKEN_ACCESS_RO { $$ = numberText(TOKEN_ACCESS_RO); }
  | TOKEN_ACCESS TOKEN_EQUAL TOKEN_ACCESS_BLK { $$ = numberText(TOKEN_ACCESS_BLK); }
  | TOKEN_ACCESS TOKEN_EQUAL TOKEN_HIDE { $$ = numberText(TOKEN_HIDE); }
  ;

vfMapOption
  : TOKEN_VFMAP TOKEN_VF TOKEN_EQUAL TOKEN_NUMBER AccessOption
      { addOption(TOKEN_ACCESS, $5); addOption(TOKEN_VF, $4); setCommandId(TOKEN_CPID_LD_VFMAP); }
  | TOKEN_VFMAP TOKEN_PF AccessOption
      { addOption(TOKEN_ACCESS, $3); addOption(TOKEN_PF, $2); setCommandId(TOKEN_CPID_LD_VFMAP); }
  ;

Consistent
  : TOKEN_CONSISTENT TOKEN_EQUAL TOKEN_ON
      { addNumber(TOKEN_CONSISTENT, TOKEN_ON); setCommandId(TOKEN_CPID_SET_CONSIST_VD_PROPERTY); }
  | TOKEN_CONSISTENT TOKEN_EQUAL TOKEN_ON TOKEN_FORCE
      { addNumber(TOKEN_CONSISTENT, TOKEN_ON); addEmpty(TOKEN_FORCE);
        setCommandId(TOKEN_CPID_SET_CONSIST_VD_PROPERTY); }
  ;

BBMT
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SHOW TOKEN_BBMT
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_BBMT); addEmpty(TOKEN_BBMT); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SHOW TOKEN_BBMT
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_BBMT); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL); addEmpty(TOKEN_BBMT); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList OptDelete TOKEN_BBMT
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_BBMT); addEmpty(TOKEN_BBMT); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL OptDelete TOKEN_BBMT
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_BBMT); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL); addEmpty(TOKEN_BBMT); }
  ;

DgSet
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_SET DgSetOptions
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_DG_PROPERTY); }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_SET DgSetOptions
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_DG_PROPERTY); addNumber(TOKEN_OBJ_DG, TOKEN_OBJ_ALL); }
  ;

DgSetOptions
  : TOKEN_SECURITY TOKEN_EQUAL onOffValue { addOption(TOKEN_SECURITY, $3); }
  | HideDgOptions
  | TOKEN_TRANSPORT TOKEN_EQUAL TOKEN_ON TransportDgOptions { addNumber(TOKEN_TRANSPORT, TOKEN_ON); }
  | TOKEN_TRANSPORT TOKEN_EQUAL TOKEN_OFF { addNumber(TOKEN_TRANSPORT, TOKEN_OFF); }
  ;

HideDgOptions
  : TOKEN_HIDE TOKEN_EQUAL onOffValue { addOption(TOKEN_HIDE, $3); }
  ;

TransportDgOptions
  : %empty
  | TransEDHSP
  | TransSDHSP
  | TransEDHSP TransSDHSP
  | TransSDHSP TransEDHSP
  ;

TransEDHSP
  : TOKEN_EXCLUSIVE_DHSP TOKEN_EQUAL onOffValue { addOption(TOKEN_EXCLUSIVE_DHSP, $3); }
  ;

TransSDHSP
  : TOKEN_SHARED_DHSP TOKEN_EQUAL onOffValue { addOption(TOKEN_SHARED_DHSP, $3); }
  ;

VdOpStart
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_START
      { setVerbAndId(TOKEN_START, TOKEN_CPID_START_VD_OPERATION); } VdStartOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_START
      { setVerbAndId(TOKEN_START, TOKEN_CPID_START_VD_OPERATION); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL); }
    VdStartOptions
  ;

VdOpStop
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_STOP
      { setVerbAndId(TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION); } VdStopOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_STOP
      { setVerbAndId(TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL); }
    VdStopOptions
  ;

VdOpSuspend
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_PAUSE
      { setVerbAndId(TOKEN_PAUSE, TOKEN_CPID_SUSPEND_VD_OPERATION); } VdSuspendOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_PAUSE
      { setVerbAndId(TOKEN_PAUSE, TOKEN_CPID_SUSPEND_VD_OPERATION); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL); }
    VdSuspendOptions
  ;

VdOpResume
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_RESUME
      { setVerbAndId(TOKEN_RESUME, TOKEN_CPID_RESUME_VD_OPERATION); } VdResumeOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_RESUME
      { setVerbAndId(TOKEN_RESUME, TOKEN_CPID_RESUME_VD_OPERATION); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL); }
    VdResumeOptions
  ;

VdStartOptions
  : TOKEN_INIT { addEmpty(TOKEN_INIT); }
  | TOKEN_INIT TOKEN_FORCE { addEmpty(TOKEN_INIT); addEmpty(TOKEN_FORCE); }
  | TOKEN_INIT TOKEN_FULL { addEmpty(TOKEN_INIT); addEmpty(TOKEN_FULL); }
  | TOKEN_INIT TOKEN_FULL TOKEN_FORCE { addEmpty(TOKEN_INIT); addEmpty(TOKEN_FULL); addEmpty(TOKEN_FORCE); }
  | TOKEN_CC { addEmpty(TOKEN_CC); }
  | TOKEN_CC TOKEN_FORCE { addEmpty(TOKEN_CC); addEmpty(TOKEN_FORCE); }
  | TOKEN_MIGRATE RaidLevel MigrateOptions forceOption { addEmpty(TOKEN_MIGRATE); }
  | TOKEN_ERASE drvErasePatternOption { addEmpty(TOKEN_ERASE); }
  | TOKEN_ERASE drvErasePatternOption TOKEN_FORCE { addEmpty(TOKEN_ERASE); addEmpty(TOKEN_FORCE); }
  ;

MigrateOptions
  : %empty
  | TOKEN_OPTION TOKEN_EQUAL TOKEN_ADD DriveGroups { addOption(TOKEN_OPTION, $3); addEmpty(TOKEN_ADD); }
  | TOKEN_OPTION TOKEN_EQUAL TOKEN_REMOVE DriveGroups { addOption(TOKEN_OPTION, $3); addEmpty(TOKEN_REMOVE); }
  ;

VdStopOptions
  : TOKEN_INIT { addEmpty(TOKEN_INIT); }
  | TOKEN_CC { addEmpty(TOKEN_CC); }
  | TOKEN_BGI { addEmpty(TOKEN_BGI); }
  | TOKEN_ERASE { addEmpty(TOKEN_ERASE); }
  ;

VdSuspendOptions
  : TOKEN_CC { addEmpty(TOKEN_CC); }
  | TOKEN_BGI { addEmpty(TOKEN_BGI); }
  ;

VdResumeOptions
  : TOKEN_CC { addEmpty(TOKEN_CC); }
  | TOKEN_BGI { addEmpty(TOKEN_BGI); }
  ;

/* ---- Controller show commands ---- */

CtrlShow
  : CtrlNum TOKEN_SHOW { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_INFO); } ShowCtrlOptionWithOring
  ;

/* Zero or more property words, each appending its option when read. */
ShowCtrlOptionWithOring
  : %empty
  | ShowCtrlOptionWithOring showCtrlOptions
  ;

showCtrlOptions
  : TOKEN_LS { addOption(TOKEN_LS, $1); }
  | TOKEN_SECURITYKEY TOKEN_KEYID { addEmpty(TOKEN_KEYID); }
  | ctrlPropertyWord { addEmpty(static_cast<uint16_t>(std::atoi($1))); }
  ;

ctrlPropertyWord
  : TOKEN_ENABLEFLUSHWRITEVERIFY { $$ = numberText(TOKEN_ENABLEFLUSHWRITEVERIFY); }
  | TOKEN_OCR { $$ = numberText(TOKEN_OCR); }
  | TOKEN_SESMULTIPATHCFG { $$ = numberText(TOKEN_SESMULTIPATHCFG); }
  | TOKEN_ALLOWBOOTWITHPINNEDCACHE { $$ = numberText(TOKEN_ALLOWBOOTWITHPINNEDCACHE); }
  | TOKEN_ACTIVITYFORLOCATE { $$ = numberText(TOKEN_ACTIVITYFORLOCATE); }
  | TOKEN_FOREIGNAUTOIMPORT { $$ = numberText(TOKEN_FOREIGNAUTOIMPORT); }
  | TOKEN_SPINDOWNHSP { $$ = numberText(TOKEN_SPINDOWNHSP); }
  | TOKEN_PERFMODE { $$ = numberText(TOKEN_PERFMODE); }
  | TOKEN_PERFMODEVALUES { $$ = numberText(TOKEN_PERFMODEVALUES); }
  | TOKEN_PCI { $$ = numberText(TOKEN_PCI); }
  | TOKEN_AUTOBACKPLANE { $$ = numberText(TOKEN_AUTOBACKPLANE); }
  | TOKEN_COPYBACK { $$ = numberText(TOKEN_COPYBACK); }
  | TOKEN_SASADD { $$ = numberText(TOKEN_SASADD); }
  | TOKEN_SASADDHI { $$ = numberText(TOKEN_SASADDHI); }
  | TOKEN_TRACERNUMBER { $$ = numberText(TOKEN_TRACERNUMBER); }
  | TOKEN_BOARDNAME { $$ = numberText(TOKEN_BOARDNAME); }
  | TOKEN_ASSEMBLYNUMBER { $$ = numberText(TOKEN_ASSEMBLYNUMBER); }
  | TOKEN_JBOD { $$ = numberText(TOKEN_JBOD); }
  | TOKEN_UNMAP { $$ = numberText(TOKEN_UNMAP); }
  | TOKEN_LARGEIOSUPPORT { $$ = numberText(TOKEN_LARGEIOSUPPORT); }
  | TOKEN_AUTOREBUILD { $$ = numberText(TOKEN_AUTOREBUILD); }
  | TOKEN_AUTOPDCACHE { $$ = numberText(TOKEN_AUTOPDCACHE); }
  | TOKEN_AUTOCONFIG { $$ = numberText(TOKEN_AUTOCONFIG); }
  | TOKEN_CACHEBYPASS { $$ = numberText(TOKEN_CACHEBYPASS); }
  | TOKEN_LOADBALANCE { $$ = numberText(TOKEN_LOADBALANCE); }
  | TOKEN_USEFDEONLYENCRYPT { $$ = numberText(TOKEN_USEFDEONLYENCRYPT); }
  | TOKEN_PRCORRECTCONFGUREDAREAS { $$ = numberText(TOKEN_PRCORRECTCONFGUREDAREAS); }
  | TOKEN_ENBL_GHSP { $$ = numberText(TOKEN_ENBL_GHSP); }
  | TOKEN_SMARTPOLLINTERVAL { $$ = numberText(TOKEN_SMARTPOLLINTERVAL); }
  | TOKEN_MNCQ { $$ = numberText(TOKEN_MNCQ); }
  | TOKEN_CONFIGAUTOBALANCE { $$ = numberText(TOKEN_CONFIGAUTOBALANCE); }
  | TOKEN_MAINTAINPDFAILHISTORY { $$ = numberText(TOKEN_MAINTAINPDFAILHISTORY); }
  | TOKEN_RESTOREHOTSPAREONINSERTION { $$ = numberText(TOKEN_RESTOREHOTSPAREONINSERTION); }
  | TOKEN_BATTERYWARNING { $$ = numberText(TOKEN_BATTERYWARNING); }
  | TOKEN_ABORTCCONERROR { $$ = numberText(TOKEN_ABORTCCONERROR); }
  | TOKEN_ECCBUCKETSIZE { $$ = numberText(TOKEN_ECCBUCKETSIZE); }
  | TOKEN_ECCBUCKETLEAKRATE { $$ = numberText(TOKEN_ECCBUCKETLEAKRATE); }
  | TOKEN_CACHEFLUSH_INTERVAL { $$ = numberText(TOKEN_CACHEFLUSH_INTERVAL); }
  | TOKEN_PATROLREADRATE { $$ = numberText(TOKEN_PATROLREADRATE); }
  | TOKEN_BGIRATE { $$ = numberText(TOKEN_BGIRATE); }
  | TOKEN_DPM { $$ = numberText(TOKEN_DPM); }
  | TOKEN_SGPIOFORCE { $$ = numberText(TOKEN_SGPIOFORCE); }
  | TOKEN_CCRATE { $$ = numberText(TOKEN_CCRATE); }
  | TOKEN_CC { $$ = numberText(TOKEN_CC); }
  | TOKEN_PATROLREAD { $$ = numberText(TOKEN_PATROLREAD); }
  | TOKEN_RECONRATE { $$ = numberText(TOKEN_RECONRATE); }
  | TOKEN_SPINUPDRVCNT { $$ = numberText(TOKEN_SPINUPDRVCNT); }
  | TOKEN_SPINUPDELAY { $$ = numberText(TOKEN_SPINUPDELAY); }
  | TOKEN_MCOERCIONMODE { $$ = numberText(TOKEN_MCOERCIONMODE); }
  | TOKEN_REBUILDRATE { $$ = numberText(TOKEN_REBUILDRATE); }
  | TOKEN_BIOS { $$ = numberText(TOKEN_BIOS); }
  | TOKEN_BOOTDRIVE { $$ = numberText(TOKEN_BOOTDRIVE); }
  | TOKEN_TIME { $$ = numberText(TOKEN_TIME); }
  | TOKEN_CTRL_ALARM { $$ = numberText(TOKEN_CTRL_ALARM); }
  | TOKEN_FIRMWAREDEVICEORDER { $$ = numberText(TOKEN_FIRMWAREDEVICEORDER); }
  | TOKEN_DIRECTPDMAPPING { $$ = numberText(TOKEN_DIRECTPDMAPPING); }
  | TOKEN_SBR { $$ = numberText(TOKEN_SBR); }
  | TOKEN_BADBLOCKS { $$ = numberText(TOKEN_BADBLOCKS); }
  | TOKEN_WBSUPPORT { $$ = numberText(TOKEN_WBSUPPORT); }
  | TOKEN_PI { $$ = numberText(TOKEN_PI); }
  | TOKEN_POWER_MONITORING { $$ = numberText(TOKEN_POWER_MONITORING); }
  | TOKEN_SESMONITORING { $$ = numberText(TOKEN_SESMONITORING); }
  | TOKEN_SMARTERROR { $$ = numberText(TOKEN_SMARTERROR); }
  | TOKEN_LDRESTRICT { $$ = numberText(TOKEN_LDRESTRICT); }
  | TOKEN_MAINTENANCE { $$ = numberText(TOKEN_MAINTENANCE); }
  | TOKEN_LIMIT_SATA_3G { $$ = numberText(TOKEN_LIMIT_SATA_3G); }
  | TOKEN_HDDTHERMALPOLLINT { $$ = numberText(TOKEN_HDDTHERMALPOLLINT); }
  | TOKEN_SSDTHERMALPOLLINT { $$ = numberText(TOKEN_SSDTHERMALPOLLINT); }
  | TOKEN_PERSONALITY { $$ = numberText(TOKEN_PERSONALITY); }
  | TOKEN_CTRL_IOV { $$ = numberText(TOKEN_CTRL_IOV); }
  | TOKEN_IMMEDIATE_IO { $$ = numberText(TOKEN_IMMEDIATE_IO); }
  | TOKEN_DRIVEACTIVITY_LED { $$ = numberText(TOKEN_DRIVEACTIVITY_LED); }
  | TOKEN_JBODWRITECACHE { $$ = numberText(TOKEN_JBODWRITECACHE); }
  | TOKEN_PDFAILEVENT_OPT { $$ = numberText(TOKEN_PDFAILEVENT_OPT); }
  | TOKEN_LARGEQDEPTH { $$ = numberText(TOKEN_LARGEQDEPTH); }
  | TOKEN_LINK_INFO { $$ = numberText(TOKEN_LINK_INFO); }
  | TOKEN_HTB { $$ = numberText(TOKEN_HTB); }
  | TOKEN_JBODHOSTLEDMGMT { $$ = numberText(TOKEN_JBODHOSTLEDMGMT); }
  | TOKEN_PARITYREAD_CACHEBYPASS { $$ = numberText(TOKEN_PARITYREAD_CACHEBYPASS); }
  | TOKEN_TEMPERATURE { $$ = numberText(TOKEN_TEMPERATURE); }
  | TOKEN_OVERRIDE_SLOWARRAYTHRESHOLDS { $$ = numberText(TOKEN_OVERRIDE_SLOWARRAYTHRESHOLDS); }
  | TOKEN_REFCLOCK { $$ = numberText(TOKEN_REFCLOCK); }
  | TOKEN_PERST { $$ = numberText(TOKEN_PERST); }
  | TOKEN_PCIINFO { $$ = numberText(TOKEN_PCIINFO); }
  | TOKEN_HWR_CFG { $$ = numberText(TOKEN_HWR_CFG); }
  | TOKEN_PROPERTIES { $$ = numberText(TOKEN_PROPERTIES); }
  | TOKEN_DEFAULT_SETTINGS { $$ = numberText(TOKEN_DEFAULT_SETTINGS); }
  | TOKEN_SUPPORTED_CTRL_OPS { $$ = numberText(TOKEN_SUPPORTED_CTRL_OPS); }
  | TOKEN_SUPPORTED_VD_OPS { $$ = numberText(TOKEN_SUPPORTED_VD_OPS); }
  | TOKEN_SUPPORTED_PD_OPS { $$ = numberText(TOKEN_SUPPORTED_PD_OPS); }
  ;

CtrlShowAll
  : CtrlNum TOKEN_SHOW TOKEN_ALL { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_SWALL); }
  ;

/* ---- Events, logs, profiles and NVRAM ---- */

EvtShow
  : CtrlNum TOKEN_SHOW { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_EVNT_INFO); } showEvtOptions
  | CtrlNum TOKEN_SHOW TOKEN_EVENT_COUNTERS sasPciType
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_EVNT_INFO); addEmpty(TOKEN_EVENT_COUNTERS); }
  ;

EvtDelete
  : CtrlNum OptDelete TOKEN_EVENTS
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_CTRL_EVNT_INFO); addEmpty(TOKEN_EVENTS); }
  | CtrlNum OptDelete TOKEN_EVENT_COUNTERS sasPciType
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_CTRL_EVNT_INFO); addEmpty(TOKEN_EVENT_COUNTERS); }
  ;

TrmLgShow
  : CtrlNum TOKEN_SHOW TOKEN_TERMLOG
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_TRMLOG); addOption(TOKEN_RAID_TYPE, "contents"); }
  | CtrlNum TOKEN_SHOW TOKEN_TERMLOG TOKEN_RAID_TYPE TOKEN_EQUAL trmlogtypeOption
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_TRMLOG); addOption(TOKEN_RAID_TYPE, $6); }
  | CtrlNum TOKEN_SET TOKEN_TERMLOG TOKEN_EQUAL trmlogsetoption
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_TRMLOG); addOption(TOKEN_TERMLOG, $5); }
  | CtrlNum OptDelete TOKEN_TERMLOG
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_CTRL_TRMLOG); }
  ;

trmlogtypeOption
  : TOKEN_CONTENTS
  | TOKEN_CONFIG
  ;

trmlogsetoption
  : TOKEN_ON
  | TOKEN_OFF
  | TOKEN_OFFTHISBOOT
  ;

DequeueLgShow
  : CtrlNum TOKEN_SHOW TOKEN_DEQUEUELOG fileName
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_DQLOG); }
  ;

PrflShow
  : CtrlNum TOKEN_SHOW { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_PRFL_INFO); } showPrflOptions
  ;

PrflSet
  : CtrlNum TOKEN_SET { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_PRFL_INFO); } setPrflOptions
  ;

NvramDelete
  : CtrlNum OptDelete TOKEN_NVRAM { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_NVRAM); }
  ;

showEvtOptions
  : TOKEN_EVENTS type filter optionalFileName { addEmpty(TOKEN_EVENTS); }
  | TOKEN_EVENTS type optionalFileName { addEmpty(TOKEN_EVENTS); }
  | TOKEN_EVENTS filter optionalFileName { addEmpty(TOKEN_EVENTS); }
  | TOKEN_EVENTS optionalFileName { addEmpty(TOKEN_EVENTS); }
  | TOKEN_EVENTLOG_INFO { addEmpty(TOKEN_EVENTLOG_INFO); }
  | TOKEN_PDFAILEVENTS pdFailEvtOptions { addEmpty(TOKEN_PDFAILEVENTS); }
  ;

type
  : TOKEN_RAID_TYPE TOKEN_EQUAL typeoption { addOption(TOKEN_RAID_TYPE, $3); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_CCINCON vdNo { addOption(TOKEN_RAID_TYPE, $3); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_LATEST latestNo { addOption(TOKEN_RAID_TYPE, $3); }
  ;

typeoption
  : TOKEN_SINCEREBOOT
  | TOKEN_SINCESHUTDOWN
  | TOKEN_INCLUDEDELETED
  ;

vdNo
  : TOKEN_VD TOKEN_EQUAL VDNumberList { addOption(TOKEN_VD, $1); }
  ;

latestNo
  : TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_LATEST, $2); }
  ;

filter
  : TOKEN_FILTER TOKEN_EQUAL filterOptions { addOption(TOKEN_FILTER, $3); }
  ;

filterOptions
  : filterType
  | filterType TOKEN_COMMA filterOptions
  ;

filterType
  : TOKEN_PRINFO { addEmpty(TOKEN_PRINFO); }
  | TOKEN_EVENT_WARNING { addEmpty(TOKEN_EVENT_WARNING); }
  | TOKEN_EVENT_CRITICAL { addEmpty(TOKEN_EVENT_CRITICAL); }
  | TOKEN_EVENT_FATAL { addEmpty(TOKEN_EVENT_FATAL); }
  ;

pdFailEvtOptions
  : optionalFileName
  | TOKEN_LASTONEDAY optionalFileName { addEmpty(TOKEN_LASTONEDAY); }
  | TOKEN_LASTSEQNUM TOKEN_EQUAL TOKEN_NUMBER optionalFileName { addOption(TOKEN_LASTSEQNUM, $3); }
  | TOKEN_LASTONEDAY TOKEN_LASTSEQNUM TOKEN_EQUAL TOKEN_NUMBER optionalFileName
      { addOption(TOKEN_LASTSEQNUM, $4); addEmpty(TOKEN_LASTONEDAY); }
  ;

sasPciType
  : %empty
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_SAS { addNumber(TOKEN_RAID_TYPE, TOKEN_SAS); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_PCIE { addNumber(TOKEN_RAID_TYPE, TOKEN_PCIE); }
  ;

showPrflOptions
  : TOKEN_PROFILE { addEmpty(TOKEN_PROFILE); }
  | TOKEN_PROFILE_ID TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_PROFILE_ID, $3); }
  ;

setPrflOptions
  : TOKEN_PROFILE TOKEN_PROFILE_ID TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_PROFILE_ID, $4); }
  ;

fileName
  : TOKEN_FILEPATH TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_FILEPATH, $3); }
  ;

fileNameOne
  : TOKEN_FILEPATHONE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_FILEPATHONE, $3); }
  ;

fileNameTwo
  : TOKEN_FILEPATHTWO TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_FILEPATHTWO, $3); }
  ;

optionalFileName
  : %empty
  | fileName
  ;

/* ---- Factory settings, drive groups, foreign configurations ---- */

getFactorySettings
  : CtrlNum TOKEN_GET TOKEN_FACTORY_SETTINGS fileName
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_CTRL_GET_FACTORY_SETTINGS); }
  ;

setFactorySettings
  : CtrlNum TOKEN_SET TOKEN_FACTORY_SETTINGS fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_SET_FACTORY_SETTINGS); }
  ;

compareFactorySettings
  : CtrlNum TOKEN_COMPARE TOKEN_FACTORY_SETTINGS fileName
      { setVerbAndId(TOKEN_COMPARE, TOKEN_CPID_CTRL_COMPARE_FACTORY_SETTINGS); }
  ;

compareRawFactorySettings
  : CtrlNum TOKEN_COMPARE TOKEN_FACTORY_SETTINGS TOKEN_RAW fileName
      { setVerbAndId(TOKEN_COMPARE, TOKEN_CPID_CTRL_COMPARE_FACTORY_SETTINGS); addOption(TOKEN_RAW, $4); }
  ;

compareITversion
  : CtrlNum TOKEN_COMPARE compareVersionKind TOKEN_VER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { setVerbAndId(TOKEN_COMPARE, TOKEN_CPID_CTRL_TEST);
        addEmpty(static_cast<uint16_t>(std::atoi($3))); addOption(TOKEN_VER, $6); }
  ;

compareVersionKind
  : TOKEN_FIRMWARE { $$ = numberText(TOKEN_FIRMWARE); }
  | TOKEN_FWPRODID { $$ = numberText(TOKEN_FWPRODID); }
  | TOKEN_SSID { $$ = numberText(TOKEN_SSID); }
  | TOKEN_BIOS { $$ = numberText(TOKEN_BIOS); }
  ;

ShowDG
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_SHOW DGShowOptLst
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_DG); }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_SHOW
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_DG); addNumber(TOKEN_OBJ_DG, TOKEN_OBJ_ALL); }
    DGShowOptLst
  ;

DGShowOptLst
  : %empty
  | DGShowOptLst DGShowOpt
  ;

DGShowOpt
  : CCVD
  | TOKEN_ALL { addNumber(TOKEN_ALL, TOKEN_ALL); }
  | TOKEN_MIRROR { addNumber(TOKEN_MIRROR, TOKEN_MIRROR); }
  ;

CCVD
  : TOKEN_TIERVANE { addOption(TOKEN_TIERVANE, $1); }
  | TOKEN_CC { addOption(TOKEN_TIERVANE, $1); }
  ;

ShowFreeSpc
  : CtrlNum TOKEN_SHOW TOKEN_FREESPACE { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_FREESPACE); }
  ;

StSetVpd
  : CtrlNum TOKEN_SET TOKEN_UPDATE_VPD pathNameFwType
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_SK_VPD); addEmpty(TOKEN_UPDATE_VPD); addEmpty(TOKEN_SET); }
  ;

ForeignCfg
  : CtrlNum TOKEN_SLASH foreignTkn ForeigOpt { setCommandId(TOKEN_CPID_FOREIGN); }
  ;

foreignTkn
  : TOKEN_FOREIGN FnNumberList
  | TOKEN_FOREIGNALL { addNumber(TOKEN_OBJ_FOREIGN, TOKEN_OBJ_ALL); }
  ;

ForeigOpt
  : TOKEN_SHOW OptionKey { setVerb(TOKEN_SHOW); addOption(TOKEN_SHOW, $1); }
  | TOKEN_SHOW TOKEN_ALL OptionKey { setVerb(TOKEN_SHOW); addOption(TOKEN_SHOW, $1); addOption(TOKEN_ALL, $2); }
  | OptDelete OptionKey { setVerb(TOKEN_DEL); addOption(TOKEN_DEL, $1); }
  | TOKEN_IMPORT PreviewOpt OptionKey { setVerb(TOKEN_IMPORT); addOption(TOKEN_IMPORT, $1); }
  ;

OptionKey
  : %empty
  | TOKEN_SECURITYKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_KEY, $3); }
  ;

PreviewOpt
  : %empty
  | TOKEN_PREVIEW { addOption(TOKEN_PREVIEW, $1); }
  ;

ScDriveAuth
  : CtrlNum TOKEN_SET TOKEN_CHALLENGEVAL
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SC_DRIVE_AUTH); addEmpty(TOKEN_SET); addEmpty(TOKEN_CHALLENGEVAL); }
  | CtrlNum TOKEN_VERIFY TOKEN_CHALLENGEVAL
      { setVerbAndId(TOKEN_VERIFY, TOKEN_CPID_SC_DRIVE_AUTH); addEmpty(TOKEN_VERIFY); addEmpty(TOKEN_CHALLENGEVAL); }
  ;

SubOEMId
  : CtrlNum TOKEN_SHOW TOKEN_SUBOEMID
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SUBOEMID); addEmpty(TOKEN_SHOW); addEmpty(TOKEN_SUBOEMID); }
  | CtrlNum TOKEN_SET TOKEN_SUBOEMID TOKEN_EQUAL TOKEN_NUMBER
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SUBOEMID); addEmpty(TOKEN_SET); addOption(TOKEN_SUBOEMID, $5); }
  ;

FwRegion
  : CtrlNum TOKEN_SHOW TOKEN_FWBOOTREGION
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_FWREGION); addEmpty(TOKEN_SHOW); addEmpty(TOKEN_FWBOOTREGION); }
  | CtrlNum TOKEN_SET TOKEN_FWBOOTREGION TOKEN_EQUAL fwbootopts
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_FWREGION); addEmpty(TOKEN_SET); addOption(TOKEN_FWBOOTREGION, $5); }
  ;

fwbootopts
  : TOKEN_PRIMARY
  | TOKEN_SECONDARY
  ;

colInfo
  : CtrlNum TOKEN_SHOW TOKEN_COLINFO
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_COLINFO); addEmpty(TOKEN_SHOW); }
  | CtrlNum OptDelete TOKEN_COLINFO
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_COLINFO); addEmpty(TOKEN_DELETE); }
  ;

SetMFG
  : CtrlNum TOKEN_SET TOKEN_MFG fileName { setVerbAndId(TOKEN_SET, TOKEN_CPID_MFGSETTINGS); }
  ;

ShowMFG
  : CtrlNum TOKEN_SHOW TOKEN_MFG
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_MFG); addEmpty(TOKEN_SHOW); addEmpty(TOKEN_MFG); }
  ;

SetPNPID
  : CtrlNum TOKEN_SET TOKEN_PNPID fileName { setVerbAndId(TOKEN_SET, TOKEN_CPID_PNPID_SETTINGS); }
  ;

/* Help tags of drive operations, drive states and virtual-drive settings. */
StartStopDrvOpTag
  : TOKEN_REBUILD { helpTag(TOKEN_REBUILD); }
  | TOKEN_INITIALIZATION { helpTag(TOKEN_INITIALIZATION); }
  | TOKEN_LOCATE { helpTag(TOKEN_LOCATE); }
  | TOKEN_COPYBACK { helpTag(TOKEN_COPYBACK); }
  | TOKEN_ERASE { helpTag(TOKEN_ERASE); }
  | TOKEN_CC { helpTag(TOKEN_CC); }
  ;

drvStateTag
  : TOKEN_OFFLINE { helpTag(TOKEN_OFFLINE); }
  | TOKEN_JBOD { helpTag(TOKEN_JBOD); }
  | TOKEN_ONLINE { helpTag(TOKEN_ONLINE); }
  | TOKEN_MISSING { helpTag(TOKEN_MISSING); }
  | TOKEN_GOOD { helpTag(TOKEN_GOOD); }
  | TOKEN_SECURITY { helpTag(TOKEN_SECURITY); }
  ;

SetVdOptTag
  : TOKEN_WRITE_CACHE { helpTag(TOKEN_WRITE_CACHE); }
  | TOKEN_RC { helpTag(TOKEN_RC); }
  | TOKEN_IOPOLICY { helpTag(TOKEN_IOPOLICY); }
  | TOKEN_ACCPOLICY { helpTag(TOKEN_ACCPOLICY); }
  | TOKEN_PDCACHE { helpTag(TOKEN_PDCACHE); }
  | TOKEN_NAME { helpTag(TOKEN_NAME); }
  | TOKEN_LS { helpTag(TOKEN_LS); }
  | TOKEN_AUTOBGI { helpTag(TOKEN_AUTOBGI); }
  | TOKEN_EMULATION_TYPE { helpTag(TOKEN_EMULATION_TYPE); }
  | TOKEN_UNMAP { helpTag(TOKEN_UNMAP); }
  | TOKEN_CACHEBYPASSSIZE { helpTag(TOKEN_CACHEBYPASSSIZE); }
  ;

/* ---- System commands and controller operations ---- */

SystemGet
  : TOKEN_GET TOKEN_RTTDUMP
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_SYSTEM_GET); addEmpty(TOKEN_RTTDUMP); }
  | TOKEN_GET TOKEN_RTTDUMP hlpOpt
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
        helpTag(TOKEN_TAG_GET); helpTag(TOKEN_RTTDUMP); helpTag(TOKEN_TAG_CMDSYTX); }
  | TOKEN_GET TOKEN_RTTDUMP TOKEN_TAG_DETAILED hlpOpt
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
        helpTag(TOKEN_TAG_GET); helpTag(TOKEN_TAG_DETAILED); helpTag(TOKEN_RTTDUMP); }
  ;

GetOtc
  : TOKEN_GET TOKEN_OTC folderName
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_SYSTEM_GET); addEmpty(TOKEN_OTC); }
  | TOKEN_GET TOKEN_OTC hlpOpt
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
        helpTag(TOKEN_TAG_GET); helpTag(TOKEN_OTC); helpTag(TOKEN_TAG_CMDSYTX); }
  | TOKEN_GET TOKEN_OTC TOKEN_TAG_DETAILED hlpOpt
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
        helpTag(TOKEN_TAG_GET); helpTag(TOKEN_TAG_DETAILED); helpTag(TOKEN_OTC); }
  ;

folderName
  : %empty
  | TOKEN_FOLDER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_FOLDER, $3); }
  ;

SystemShow
  : TOKEN_SHOW { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW); }
  | TOKEN_SHOW fileName { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW); }
  | TOKEN_SHOW TOKEN_ALL { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW); addEmpty(TOKEN_ALL); }
  | TOKEN_SHOW TOKEN_CTRL_CNT { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW); addEmpty(TOKEN_CTRL_CNT); }
  | TOKEN_SHOW TOKEN_FILEPATH hlpOpt
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
        helpTag(TOKEN_FILEPATH); helpTag(TOKEN_TAG_SHOW); helpTag(TOKEN_TAG_CMDSYTX); }
  | TOKEN_SHOW TOKEN_FILEPATH TOKEN_TAG_DETAILED hlpOpt
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
        helpTag(TOKEN_TAG_SHOW); helpTag(TOKEN_FILEPATH); helpTag(TOKEN_TAG_DETAILED); }
  | TOKEN_SHOW TOKEN_ALL hlpOpt
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
        helpTag(TOKEN_ALL); helpTag(TOKEN_TAG_SHOW); helpTag(TOKEN_TAG_CMDSYTX); }
  | TOKEN_SHOW TOKEN_ALL TOKEN_TAG_DETAILED hlpOpt
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
        helpTag(TOKEN_ALL); helpTag(TOKEN_TAG_SHOW); helpTag(TOKEN_TAG_DETAILED); }
  | TOKEN_SHOW TOKEN_CTRL_CNT hlpOpt
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
        helpTag(TOKEN_CTRL_CNT); helpTag(TOKEN_TAG_SHOW); helpTag(TOKEN_TAG_CMDSYTX); }
  | TOKEN_SHOW TOKEN_CTRL_CNT TOKEN_TAG_DETAILED hlpOpt
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP);
        helpTag(TOKEN_CTRL_CNT); helpTag(TOKEN_TAG_SHOW); helpTag(TOKEN_TAG_DETAILED); }
  ;

CtrlStart
  : CtrlNum TOKEN_START TOKEN_PATROLREAD
      { setVerbAndId(TOKEN_START, TOKEN_CPID_CTRL_START); addEmpty(TOKEN_PATROLREAD); }
  ;

CtrlStop
  : CtrlNum TOKEN_STOP CtrlStopOptns { setVerb(TOKEN_STOP); }
  ;

CtrlStopOptns
  : TOKEN_PATROLREAD { setCommandId(TOKEN_CPID_CTRL_STOP); addEmpty(TOKEN_PATROLREAD); }
  ;

CtrlSuspend
  : CtrlNum TOKEN_PAUSE TOKEN_PATROLREAD
      { setVerbAndId(TOKEN_PAUSE, TOKEN_CPID_CTRL_SUSPEND); addEmpty(TOKEN_PATROLREAD); }
  ;

CtrlResume
  : CtrlNum TOKEN_RESUME TOKEN_PATROLREAD
      { setVerbAndId(TOKEN_RESUME, TOKEN_CPID_CTRL_RESUME); addEmpty(TOKEN_PATROLREAD); }
  ;

StartDiag
  : CtrlNum TOKEN_START TOKEN_DIAG
      { setVerbAndId(TOKEN_START, TOKEN_CPID_CTRL_START_DIAG); addEmpty(TOKEN_DIAG); }
  | CtrlNum TOKEN_START TOKEN_DIAG durationOpt
      { setVerbAndId(TOKEN_START, TOKEN_CPID_CTRL_START_DIAG); addEmpty(TOKEN_DIAG); }
  ;

StartDiagWithOption
  : CtrlNum TOKEN_START TOKEN_DIAG diagOptions
      { setVerbAndId(TOKEN_START, TOKEN_CPID_DIAG_OPTIONS); addEmpty(TOKEN_DIAG); }
  ;

durationOpt
  : TOKEN_DURATION TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_DURATION, $3); }
  ;

typeOpt
  : TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_RAID_TYPE, $3); }
  ;

diagOptions
  : typeOpt
  | durationOpt typeOpt
  ;

SasAddSet
  : CtrlNum TOKEN_SET TOKEN_SASADDRESS TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_SASADDRESS); addOption(TOKEN_SASADDRESS, $5); }
  ;

CtrlMemScrubOper
  : CtrlNum TOKEN_SET TOKEN_MEMSCRUBPATTERN TOKEN_EQUAL TOKEN_NUMBER forceOption
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_MEM_SCRUB); addOption(TOKEN_MEMSCRUBPATTERN, $5); }
  | CtrlNum TOKEN_SHOW TOKEN_MEMSCRUBPATTERNS
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_MEM_SCRUB); addEmpty(TOKEN_MEMSCRUBPATTERNS); }
  ;

MwAliLgShow
  : CtrlNum TOKEN_SHOW TOKEN_MW_ALILOG
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_MW_ALILOG); addEmpty(TOKEN_MW_ALILOG); }
  ;

CtrlFac
  : CtrlNum TOKEN_SET TOKEN_FACTORY { setVerb(TOKEN_SET); addEmpty(TOKEN_FACTORY); } CtrlFacTail
  | CtrlNum TOKEN_COMPARE TOKEN_FACTORY fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_FACTORY_SETTINGS); addEmpty(TOKEN_COMPARE); }
  ;

CtrlFacTail
  : TOKEN_DEFAULTS { setCommandId(TOKEN_CPID_SET_FACTORY_DEFAULTS); addEmpty(TOKEN_DEFAULTS); }
  | CtrlFacSetOptions fileName { setCommandId(TOKEN_CPID_SET_FACTORY_SETTINGS); }
  ;

CtrlFacSetOptions
  : %empty
  | TOKEN_SETPCIDATA { addEmpty(TOKEN_SETPCIDATA); }
  | TOKEN_SETMFGDATA { addEmpty(TOKEN_SETMFGDATA); }
  | TOKEN_SETMFCDATA { addEmpty(TOKEN_SETMFCDATA); }
  | TOKEN_SASADDRESS { addEmpty(TOKEN_SASADDRESS); }
  ;

SashiCtrlOpt
  : CtrlNum TOKEN_SET sashi sasLow
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); }
  | CtrlNum TOKEN_SET sashi sasLow TOKEN_DEVICENAME
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); addEmpty(TOKEN_DEVICENAME); }
  | CtrlNum TOKEN_SET sashi sasLow TOKEN_METHODPORT
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); addEmpty(TOKEN_METHODPORT); }
  ;

sashi
  : TOKEN_SASADDHI TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_SASADDHI, $3); }
  ;

sasLow
  : TOKEN_SASADDLOW TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_SASADDLOW, $3); }
  ;

SasCtrlOpt
  : CtrlNum TOKEN_SET TOKEN_SASADD TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); addOption(TOKEN_SASADD, $5); }
  | CtrlNum TOKEN_SET TOKEN_SASADD TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT TOKEN_DEVICENAME
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); addOption(TOKEN_SASADD, $5); addEmpty(TOKEN_DEVICENAME); }
  | CtrlNum TOKEN_SET TOKEN_SASADD TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT TOKEN_METHODPORT
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); addOption(TOKEN_SASADD, $5); addEmpty(TOKEN_METHODPORT); }
  ;

StSetSbr
  : CtrlNum TOKEN_SET TOKEN_SBR { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); addEmpty(TOKEN_SBR); }
  | CtrlNum TOKEN_SET TOKEN_SBR pathNameFwType
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); addEmpty(TOKEN_SBR); }
  ;

oobCtrlOpt
  : CtrlNum TOKEN_SET TOKEN_OOB TOKEN_MODE TOKEN_EQUAL TOKEN_PCIE TOKEN_PAYLOAD TOKEN_EQUAL TOKEN_NUMBER TOKEN_PACKET TOKEN_EQUAL TOKEN_NUMBER spdmOpt pldmOpt
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_OOBINFO);
        addOption(TOKEN_SET, $6); addOption(TOKEN_PAYLOAD, $9); addOption(TOKEN_PACKET, $12); }
  | CtrlNum TOKEN_SET TOKEN_OOB TOKEN_MODE TOKEN_EQUAL TOKEN_I i2cNumber TOKEN_OBJ_CONTROLLER TOKEN_PAYLOAD TOKEN_EQUAL TOKEN_NUMBER TOKEN_PACKET TOKEN_EQUAL TOKEN_NUMBER
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_OOBINFO);
        addOption(TOKEN_SET, $6); addOption(TOKEN_PAYLOAD, $11); addOption(TOKEN_PACKET, $14); }
  | CtrlNum TOKEN_SHOW TOKEN_OOB
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_OOBINFO); addEmpty(TOKEN_SHOW); }
  ;

spdmOpt
  : %empty
  | TOKEN_SPDM TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_SPDM, $3); }
  ;

pldmOpt
  : %empty
  | TOKEN_PLDM TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_PLDM, $3); }
  ;

CtrlConnectorMode
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_MODE_ALL TOKEN_SET TOKEN_MODE TOKEN_EQUAL MUXModeOpt
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_CONNECTORMODE); addNumber(TOKEN_OBJ_CONNECTORMODE, TOKEN_OBJ_ALL); }
  ;

/* ---- Power-saving settings (part of the controller properties) ---- */

SetCtrlLS
  : TOKEN_LS TOKEN_EQUAL TOKEN_ON { addOption(TOKEN_LS, $3); } SetLSOnParm
  | TOKEN_LS TOKEN_EQUAL TOKEN_OFF { addOption(TOKEN_LS, $3); } SetLSOffParm
  | TOKEN_LS { addOption(TOKEN_LS, $1); } LSpropertiesNoEmptyOrng
  ;

SetLSOnParm
  : lsTypeOptions LSpropertiesOrng
  | lsTypeOptions lsDefaultLdpolicy LSpropertiesOrng
  ;

SetLSOffParm
  : lsTypeOptions
  ;

lsTypeOptions
  : TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_RAID_TYPE, $3); }
  ;

lsDefaultLdpolicy
  : TOKEN_DEFAULTLDPSPOLICY TOKEN_EQUAL lsLdTypes { addOption(TOKEN_DEFAULTLDPSPOLICY, $3); }
  ;

lsLdTypes
  : TOKEN_MUXAUTO
  | TOKEN_MAX
  | TOKEN_NONE
  | TOKEN_MAX_NOCACH
  ;

LSpropertiesOrng
  : %empty
  | LSproperties LSpropertiesOrng
  ;

LSpropertiesNoEmptyOrng
  : LSproperties
  | LSproperties LSpropertiesNoEmptyOrng
  ;

LSproperties
  : TOKEN_DISABLELDPS TOKEN_EQUAL TOKEN_NUMBER TOKEN_COLON TOKEN_NUMBER TOKEN_INTERVAL TOKEN_EQUAL TOKEN_NUMBER
      { addOption(TOKEN_DISABLELDPS, $3); addOption(TOKEN_DISABLELDPS, $5); addOption(TOKEN_INTERVAL, $8); }
  | TOKEN_SPINDOWNTIME TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_SPINDOWNTIME, $3); }
  | TOKEN_SPINUPENCDRVCNT TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_SPINUPENCDRVCNT, $3); }
  | TOKEN_SPINUPENCDELAY TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_SPINUPENCDELAY, $3); }
  ;

/* ---- Controller set commands, scheduling and properties ---- */

ctrlSetStart
  : TOKEN_SET { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); }
  ;

SetSchd
  : CtrlNum ctrlSetStart setScheduling
  ;

ItCtrlSet
  : CtrlNum ctrlSetStart SetItCtrlOptionWithOring
  ;

CtrlSet
  : CtrlNum ctrlSetStart SetCtrlOptionWithOring
  ;

setScheduling
  : TOKEN_PATROLREAD setproprOr { addEmpty(TOKEN_PATROLREAD); }
  | TOKEN_PATROLREAD TOKEN_EQUAL TOKEN_OFF { addOption(TOKEN_PATROLREAD, $3); }
  | TOKEN_CC setCCor { addEmpty(TOKEN_CC); }
  ;

setproprOr
  : setprprop
  | setprprop setproprOr
  ;

setCCor
  : setccprop
  | setccprop setCCor
  ;

setprprop
  : onoffmodePR
  | delay
  | starttime
  | maxconpd
  | includessd
  | uncgfareas
  | includeepd
  | excludevd
  ;

setccprop
  : modeCC
  | delay
  | starttime
  | excludevd
  ;

onoffmodePR
  : TOKEN_EQUAL TOKEN_ON modepr
  | modepr
  ;

modepr
  : TOKEN_MODE TOKEN_EQUAL modeprinfo { addOption(TOKEN_MODE, $3); }
  ;

modeprinfo
  : TOKEN_MUXAUTO
  | TOKEN_MANUAL
  ;

modeCC
  : TOKEN_EQUAL cc_off_seq_conc { addOption(TOKEN_MODE, $2); }
  ;

cc_off_seq_conc
  : TOKEN_OFF
  | TOKEN_SEQ
  | TOKEN_CONC
  ;

onoff
  : TOKEN_ON
  | TOKEN_OFF
  ;

delay
  : TOKEN_DELAY TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_DELAY, $3); }
  ;

starttime
  : TOKEN_STARTTIME TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLASH TOKEN_NUMBER TOKEN_SLASH TOKEN_NUMBER TOKEN_NUMBER
      { addOption(TOKEN_STARTTIME, $3); addOption(TOKEN_STARTTIME, $5);
        addOption(TOKEN_STARTTIME, $7); addOption(TOKEN_STARTTIME, $8); }
  ;

maxconpd
  : TOKEN_MAXCONCURRENT_PD TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_MAXCONCURRENT_PD, $3); }
  ;

includessd
  : TOKEN_INCLUDESSDS TOKEN_EQUAL includessdValue { addOption(TOKEN_INCLUDESSDS, $3); }
  ;

includessdValue
  : TOKEN_ON
  | TOKEN_OFF
  | TOKEN_ONLYMIXED
  ;

uncgfareas
  : TOKEN_UNCFGAREAS TOKEN_EQUAL onoff { addOption(TOKEN_UNCFGAREAS, $3); }
  ;

includeepd
  : TOKEN_INCLUDEEPDS TOKEN_EQUAL onoff { addOption(TOKEN_INCLUDEEPDS, $3); }
  ;

excludevd
  : TOKEN_EXCLUDE_VD TOKEN_EQUAL VDNumberList { addOption(TOKEN_EXCLUDE_VD, $1); }
  | TOKEN_EXCLUDE_VD TOKEN_EQUAL TOKEN_NONE { addOption(TOKEN_EXCLUDE_VD, $3); }
  ;

SetItCtrlOptionWithOring
  : TOKEN_ASSEMBLYNUMBER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_ASSEMBLYNUMBER, $3); }
  | TOKEN_TRACERNUMBER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_TRACERNUMBER, $3); }
  | TOKEN_HTB htbSizes
  | TOKEN_HTB TOKEN_EQUAL TOKEN_ON htbSizes
  | TOKEN_HTB TOKEN_EQUAL TOKEN_OFF { addNumber(TOKEN_HTB, TOKEN_OFF); }
  | TOKEN_REFCLOCK TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_REFCLOCK, $3); }
  | TOKEN_PERST TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_PERST, $3); }
  ;

htbSizes
  : TOKEN_HTB_MAX TOKEN_EQUAL TOKEN_NUMBER TOKEN_HTB_MIN TOKEN_EQUAL TOKEN_NUMBER TOKEN_HTB_DEC_SIZE TOKEN_EQUAL TOKEN_NUMBER
      { addNumber(TOKEN_HTB, TOKEN_ON); addOption(TOKEN_HTB_MAX, $3); addOption(TOKEN_HTB_MIN, $6);
        addOption(TOKEN_HTB_DEC_SIZE, $9); }
  ;

SetCtrlOptionWithOring
  : SetCtrlOption
  | SetCtrlOption SetCtrlOptionWithOring
  ;

SetCtrlOption
  : SetCtrlLS
  | onOffProperty TOKEN_EQUAL mwOnOffOptions { addOption(static_cast<uint16_t>(std::atoi($1)), $3); }
  | TOKEN_JBOD TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_JBOD, $3); } forceOption
  | TOKEN_SPINDOWNHSP TOKEN_EQUAL mwenDisableOptions { addOption(TOKEN_SPINDOWNHSP, $3); }
  | TOKEN_EXPOSEBIOS TOKEN_EQUAL mwenDisableOptions { addOption(TOKEN_EXPOSEBIOS, $3); }
  | biosErrorProperty TOKEN_EQUAL onoff { addOption(static_cast<uint16_t>(std::atoi($1)), $3); }
  | numericProperty TOKEN_EQUAL TOKEN_NUMBER { addOption(static_cast<uint16_t>(std::atoi($1)), $3); }
  | TOKEN_SMARTPOLLINTERVAL TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_SMARTPOLLINTERVAL, $3); }
  | TOKEN_SMARTPOLLINTERVAL TOKEN_EQUAL TOKEN_NEGATIVE_NUMBER { addOption(TOKEN_SMARTPOLLINTERVAL, $3); }
  | TOKEN_PERFMODE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_PERFMODE, $3); }
  | TOKEN_PERFMODE TOKEN_EQUAL TOKEN_NUMBER ctrlPerfModeOpt { addOption(TOKEN_PERFMODE, $3); }
  | TOKEN_PERFMODE ctrlPerfModeOpt { addOption(TOKEN_PERFMODE, $1); }
  | TOKEN_COPYBACK TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_COPYBACK, $3); } copyBackType
  | TOKEN_AUTOPDCACHE TOKEN_EQUAL AutoCacheOpts { addEmpty(TOKEN_AUTOPDCACHE); }
  | TOKEN_AUTOCONFIG TOKEN_EQUAL AutoCacheOpts useCurrentOpt { addEmpty(TOKEN_AUTOCONFIG); }
  | TOKEN_AUTOCONFIG TOKEN_EQUAL AutoCacheOpts epdConfigOptions { addEmpty(TOKEN_AUTOCONFIG); }
  | TOKEN_AUTOCONFIG epdConfigOptions { addEmpty(TOKEN_AUTOCONFIG); }
  | TOKEN_LDRESTRICT TOKEN_EQUAL TOKEN_MAX { addOption(TOKEN_LDRESTRICT, $3); }
  | TOKEN_LDRESTRICT TOKEN_EQUAL TOKEN_DEFAULT { addOption(TOKEN_LDRESTRICT, $3); }
  | TOKEN_ENBL_GHSP TOKEN_STATE TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_ENBL_GHSP, $4); }
  | TOKEN_ENBL_GHSP TOKEN_STATE TOKEN_EQUAL mwOnOffOptions eghsCtrlOptions { addOption(TOKEN_ENBL_GHSP, $4); }
  | TOKEN_ENBL_GHSP eghsCtrlOptions
  | TOKEN_BIOS TOKEN_STATE TOKEN_EQUAL onoff { addOption(TOKEN_BIOS, $4); }
  | TOKEN_BIOS TOKEN_STATE TOKEN_EQUAL onoff ctrlBiosOpt { addOption(TOKEN_BIOS, $4); }
  | TOKEN_BIOS ctrlBiosOpt
  | TOKEN_TIME TOKEN_EQUAL timeOpt
  | TOKEN_CTRL_ALARM TOKEN_EQUAL alarmOpt { addOption(TOKEN_CTRL_ALARM, $3); }
  | TOKEN_AUTOBACKPLANE TOKEN_MODE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_AUTOBACKPLANE, $4); }
  | TOKEN_AUTOBACKPLANE TOKEN_EXPOSE TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_EXPOSE, $4); }
  | TOKEN_AUTOBACKPLANE TOKEN_MODE TOKEN_EQUAL TOKEN_NUMBER TOKEN_EXPOSE TOKEN_EQUAL mwOnOffOptions
      { addOption(TOKEN_AUTOBACKPLANE, $4); addOption(TOKEN_EXPOSE, $7); }
  | TOKEN_PI TOKEN_STATE TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_PI, $4); }
  | TOKEN_PI TOKEN_IMPORT TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_IMPORT, $4); }
  | TOKEN_PI TOKEN_STATE TOKEN_EQUAL mwOnOffOptions TOKEN_IMPORT TOKEN_EQUAL mwOnOffOptions
      { addOption(TOKEN_PI, $4); addOption(TOKEN_IMPORT, $7); }
  | TOKEN_PI TOKEN_IMPORT TOKEN_EQUAL mwOnOffOptions TOKEN_STATE TOKEN_EQUAL mwOnOffOptions
      { addOption(TOKEN_IMPORT, $4); addOption(TOKEN_PI, $7); }
  | TOKEN_MAINTENANCE TOKEN_MODE TOKEN_EQUAL maintenanceModeType { addOption(TOKEN_MAINTENANCE, $4); }
  | TOKEN_JBODWRITECACHE TOKEN_EQUAL jbodWrCacheOpt { addOption(TOKEN_JBODWRITECACHE, $3); }
  | TOKEN_PDFAILEVENT_OPT setpdfailOpt { addEmpty(TOKEN_PDFAILEVENT_OPT); }
  | TOKEN_LINK_INFO setlinkCfgOpt { addEmpty(TOKEN_LINK_INFO); }
  | TOKEN_DEBUG TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_NUMBER debugCommand
      { addEmpty(TOKEN_DEBUG); addOption(TOKEN_RAID_TYPE, $4); }
  | TOKEN_DEBUG debugReset { addEmpty(TOKEN_DEBUG); }
  | TOKEN_OVERRIDE_SLOWARRAYTHRESHOLDS TOKEN_EQUAL TOKEN_OFF { addOption(TOKEN_OVERRIDE_SLOWARRAYTHRESHOLDS, $3); }
  | TOKEN_OVERRIDE_SLOWARRAYTHRESHOLDS TOKEN_EQUAL TOKEN_ON forceOption
      { addOption(TOKEN_OVERRIDE_SLOWARRAYTHRESHOLDS, $3); }
  ;

onOffProperty
  : TOKEN_ALLOWBOOTWITHPINNEDCACHE { $$ = numberText(TOKEN_ALLOWBOOTWITHPINNEDCACHE); }
  | TOKEN_ACTIVITYFORLOCATE { $$ = numberText(TOKEN_ACTIVITYFORLOCATE); }
  | TOKEN_MAUTOENHANCEDIMPORT { $$ = numberText(TOKEN_MAUTOENHANCEDIMPORT); }
  | TOKEN_OCR { $$ = numberText(TOKEN_OCR); }
  | TOKEN_ENABLEFLUSHWRITEVERIFY { $$ = numberText(TOKEN_ENABLEFLUSHWRITEVERIFY); }
  | TOKEN_SESMULTIPATHCFG { $$ = numberText(TOKEN_SESMULTIPATHCFG); }
  | TOKEN_UNMAP { $$ = numberText(TOKEN_UNMAP); }
  | TOKEN_LARGEIOSUPPORT { $$ = numberText(TOKEN_LARGEIOSUPPORT); }
  | TOKEN_AUTOREBUILD { $$ = numberText(TOKEN_AUTOREBUILD); }
  | TOKEN_CACHEBYPASS { $$ = numberText(TOKEN_CACHEBYPASS); }
  | TOKEN_LOADBALANCE { $$ = numberText(TOKEN_LOADBALANCE); }
  | TOKEN_USEFDEONLYENCRYPT { $$ = numberText(TOKEN_USEFDEONLYENCRYPT); }
  | TOKEN_PRCORRECTCONFGUREDAREAS { $$ = numberText(TOKEN_PRCORRECTCONFGUREDAREAS); }
  | TOKEN_MNCQ { $$ = numberText(TOKEN_MNCQ); }
  | TOKEN_CONFIGAUTOBALANCE { $$ = numberText(TOKEN_CONFIGAUTOBALANCE); }
  | TOKEN_MAINTAINPDFAILHISTORY { $$ = numberText(TOKEN_MAINTAINPDFAILHISTORY); }
  | TOKEN_RESTOREHOTSPAREONINSERTION { $$ = numberText(TOKEN_RESTOREHOTSPAREONINSERTION); }
  | TOKEN_BATTERYWARNING { $$ = numberText(TOKEN_BATTERYWARNING); }
  | TOKEN_ABORTCCONERROR { $$ = numberText(TOKEN_ABORTCCONERROR); }
  | TOKEN_SGPIOFORCE { $$ = numberText(TOKEN_SGPIOFORCE); }
  | TOKEN_FIRMWAREDEVICEORDER { $$ = numberText(TOKEN_FIRMWAREDEVICEORDER); }
  | TOKEN_FOREIGNAUTOIMPORT { $$ = numberText(TOKEN_FOREIGNAUTOIMPORT); }
  | TOKEN_DIRECTPDMAPPING { $$ = numberText(TOKEN_DIRECTPDMAPPING); }
  | TOKEN_SUPPORTSSDPATROLREAD { $$ = numberText(TOKEN_SUPPORTSSDPATROLREAD); }
  | TOKEN_IMMEDIATE_IO { $$ = numberText(TOKEN_IMMEDIATE_IO); }
  | TOKEN_SESMONITORING { $$ = numberText(TOKEN_SESMONITORING); }
  | TOKEN_SMARTERROR { $$ = numberText(TOKEN_SMARTERROR); }
  | TOKEN_DRIVEACTIVITY_LED { $$ = numberText(TOKEN_DRIVEACTIVITY_LED); }
  | TOKEN_LIMIT_SATA_3G { $$ = numberText(TOKEN_LIMIT_SATA_3G); }
  | TOKEN_LARGEQDEPTH { $$ = numberText(TOKEN_LARGEQDEPTH); }
  | TOKEN_JBODHOSTLEDMGMT { $$ = numberText(TOKEN_JBODHOSTLEDMGMT); }
  | TOKEN_PARITYREAD_CACHEBYPASS { $$ = numberText(TOKEN_PARITYREAD_CACHEBYPASS); }
  ;

biosErrorProperty
  : TOKEN_STOPONERROR { $$ = numberText(TOKEN_STOPONERROR); }
  | TOKEN_HEADLESSCONTINUEONERROR { $$ = numberText(TOKEN_HEADLESSCONTINUEONERROR); }
  | TOKEN_HEADLESSAFEMODE { $$ = numberText(TOKEN_HEADLESSAFEMODE); }
  ;

numericProperty
  : TOKEN_REBUILDRATE { $$ = numberText(TOKEN_REBUILDRATE); }
  | TOKEN_ECCBUCKETSIZE { $$ = numberText(TOKEN_ECCBUCKETSIZE); }
  | TOKEN_ECCBUCKETLEAKRATE { $$ = numberText(TOKEN_ECCBUCKETLEAKRATE); }
  | TOKEN_CACHEFLUSH_INTERVAL { $$ = numberText(TOKEN_CACHEFLUSH_INTERVAL); }
  | TOKEN_PATROLREADRATE { $$ = numberText(TOKEN_PATROLREADRATE); }
  | TOKEN_BGIRATE { $$ = numberText(TOKEN_BGIRATE); }
  | TOKEN_CCRATE { $$ = numberText(TOKEN_CCRATE); }
  | TOKEN_RECONRATE { $$ = numberText(TOKEN_RECONRATE); }
  | TOKEN_SPINUPDELAY { $$ = numberText(TOKEN_SPINUPDELAY); }
  | TOKEN_SPINUPDRVCNT { $$ = numberText(TOKEN_SPINUPDRVCNT); }
  | TOKEN_MCOERCIONMODE { $$ = numberText(TOKEN_MCOERCIONMODE); }
  | TOKEN_HDDTHERMALPOLLINT { $$ = numberText(TOKEN_HDDTHERMALPOLLINT); }
  | TOKEN_SSDTHERMALPOLLINT { $$ = numberText(TOKEN_SSDTHERMALPOLLINT); }
  | TOKEN_REFCLOCK { $$ = numberText(TOKEN_REFCLOCK); }
  | TOKEN_PERST { $$ = numberText(TOKEN_PERST); }
  ;

ctrlPerfModeOpt
  : maxflushOpt
  | numIOOrderOpt
  | maxPDLatOpt
  | maxflushOpt numIOOrderOpt
  | numIOOrderOpt maxflushOpt
  | maxPDLatOpt maxflushOpt
  | maxflushOpt maxPDLatOpt
  ;

maxflushOpt
  : TOKEN_MAXFLUSHLINES TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_MAXFLUSHLINES, $3); }
  ;

numIOOrderOpt
  : TOKEN_NUMIOSTOORDER TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_NUMIOSTOORDER, $3); }
  ;

maxPDLatOpt
  : TOKEN_MAXPDLATENCYMS TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_MAXPDLATENCYMS, $3); }
  ;

copyBackType
  : TOKEN_RAID_TYPE TOKEN_EQUAL copyBackOptions { addOption(TOKEN_RAID_TYPE, $3); }
  ;

copyBackOptions
  : TOKEN_ALL
  | TOKEN_SMART_SSD
  | TOKEN_SMART_HDD
  | TOKEN_CTRL
  ;

eghsCtrlOptions
  : eghsUGOption
  | eghsSmarterOpt
  | eghsUGOption eghsSmarterOpt
  | eghsSmarterOpt eghsUGOption
  ;

eghsUGOption
  : TOKEN_ENBL_UG TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_ENBL_UG, $3); }
  ;

eghsSmarterOpt
  : TOKEN_ENBL_SMARTER TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_ENBL_SMARTER, $3); }
  ;

ctrlBiosOpt
  : BIOSModeOpt
  | BiosAbsOpt
  | BIOSModeOpt BiosAbsOpt
  | BiosAbsOpt BIOSModeOpt
  | BiosDevExp
  ;

BIOSModeOpt
  : TOKEN_MODE TOKEN_EQUAL TOKEN_STOPONERROR { addNumber(TOKEN_BIOSMODE, TOKEN_STOPONERROR); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_BYPASSERROR { addNumber(TOKEN_BIOSMODE, TOKEN_BYPASSERROR); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_HEADLESSCONTINUEONERROR { addNumber(TOKEN_BIOSMODE, TOKEN_HEADLESSCONTINUEONERROR); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_HEADLESSAFEMODE { addNumber(TOKEN_BIOSMODE, TOKEN_HEADLESSAFEMODE); }
  ;

BiosAbsOpt
  : TOKEN_ABS TOKEN_EQUAL onoff { addOption(TOKEN_ABS, $3); }
  ;

BiosDevExp
  : TOKEN_DEVICEEXPOSURE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_DEVICEEXPOSURE, $3); }
  ;

timeOpt
  : TOKEN_NUMBER TOKEN_NUMBER TOKEN_COLON TOKEN_NUMBER TOKEN_COLON TOKEN_NUMBER
      { addOption(TOKEN_TIME, $1); addOption(TOKEN_TIME, $2); addOption(TOKEN_TIME, $4); addOption(TOKEN_TIME, $6); }
  | TOKEN_SYSTEMTIME { addOption(TOKEN_TIME, $1); }
  ;

alarmOpt
  : TOKEN_ON
  | TOKEN_OFF
  | TOKEN_SILENCE
  ;

jbodWrCacheOpt
  : TOKEN_ON
  | TOKEN_OFF
  | TOKEN_DEFAULT
  ;

maintenanceModeType
  : TOKEN_NORMAL
  | TOKEN_NODEVICES
  ;

setpdfailOpt
  : pdFailprop
  | pdFailprop setpdfailOpt
  ;

pdFailprop
  : TOKEN_DETECTION_TYPE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_DETECTION_TYPE, $3); }
  | TOKEN_CORRECTIVE_ACTION TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_CORRECTIVE_ACTION, $3); }
  | TOKEN_ERROR_THRESOLD TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_ERROR_THRESOLD, $3); }
  ;

setlinkCfgOpt
  : TOKEN_CONNECTOR_NAME TOKEN_EQUAL LinkAlphaNum TOKEN_LINK_CONFIG_ID TOKEN_EQUAL TOKEN_NUMBER
      { addOption(TOKEN_CONNECTOR_NAME, $3); addOption(TOKEN_LINK_CONFIG_ID, $6); }
  | TOKEN_LINK_CONFIG_ID TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_LINK_CONFIG_ID, $3); }
  ;

debugCommand
  : TOKEN_OPTION TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_OPTION, $3); }
  | TOKEN_OPTION TOKEN_EQUAL TOKEN_NUMBER TOKEN_LEVEL TOKEN_EQUAL valueOpt
      { addOption(TOKEN_OPTION, $3); addOption(TOKEN_LEVEL, $6); }
  ;

debugReset
  : TOKEN_RESET TOKEN_ALL { addEmpty(TOKEN_RESET); }
  ;

personalityOption
  : TOKEN_RAID_STR
  | TOKEN_HBA_STR
  | TOKEN_JBOD
  | TOKEN_EHBA
  ;

/* ---- PHY and lane commands ---- */

CtrlPhy
  : PhyNum TOKEN_SHOW { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_PHYINFO); } ShowPhyCmdOpt
  | PhyNum TOKEN_SET { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_PHYINFO); } SetPhyCmdOpt
  | PhyNum TOKEN_COMPARE TOKEN_PHY_LINK_SPEED TOKEN_EQUAL TOKEN_NUMBER
      { setVerbAndId(TOKEN_COMPARE, TOKEN_CPID_CTRL_PHYINFO); addEmpty(TOKEN_COMPARE);
        addOption(TOKEN_PHY_LINK_SPEED, $5); }
  | PhyNum TOKEN_RESET ResetPhyCmdOpt { setVerbAndId(TOKEN_RESET, TOKEN_CPID_CTRL_PHYINFO); }
  ;

ShowPhyCmdOpt
  : %empty { addEmpty(TOKEN_PHY_SHOW); }
  | TOKEN_ALL { addEmpty(TOKEN_ALL); }
  | TOKEN_PHY_ERROR_COUNTERS { addEmpty(TOKEN_PHY_ERROR_COUNTERS); }
  | TOKEN_PHY_EVENTS { addEmpty(TOKEN_PHY_EVENTS); }
  ;

SetPhyCmdOpt
  : TOKEN_PHY_LINK_SPEED TOKEN_EQUAL linkSpeed { addOption(TOKEN_PHY_LINK_SPEED, $3); }
  | TOKEN_STATE TOKEN_EQUAL onoff { addOption(TOKEN_STATE, $3); }
  ;

ResetPhyCmdOpt
  : %empty { addEmpty(TOKEN_RESET); }
  | TOKEN_HARD { addEmpty(TOKEN_HARD); }
  | TOKEN_ERRORLOG { addEmpty(TOKEN_ERRORLOG); }
  ;

CtrlLane
  : LaneNum TOKEN_SHOW { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_CTRL_LANEINFO); } ShowLaneCmdOpt
  | LaneNum TOKEN_SET { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_LANEINFO); } SetLaneCmdOpt
  ;

ShowLaneCmdOpt
  : %empty { addEmpty(TOKEN_LANE_SHOW); }
  ;

SetLaneCmdOpt
  : TOKEN_PCI_LANE_SPEED TOKEN_EQUAL laneSpeed { addOption(TOKEN_PCI_LANE_SPEED, $3); }
  ;

linkSpeed
  : TOKEN_NUMBER
  | TOKEN_DEC_NUMBER
  ;

laneSpeed
  : TOKEN_NUMBER
  | TOKEN_DEC_NUMBER
  ;

/* ---- Virtual-drive creation and deletion ---- */

AddVD
  : CtrlNum TOKEN_ADD TOKEN_VD
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_ADD_VD); resetDriveCounter(); }
    RaidLevel VDSize VDName DriveGroups VDAddOptLst
  | CtrlNum TOKEN_ADD TOKEN_VD TOKEN_EACH
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_ADD_VD); resetDriveCounter(); addOption(TOKEN_EACH, $4); }
    RaidLevel VDName DriveGroups2 VDAddOptLst2
  | CtrlNum TOKEN_ADD TOKEN_VD CCVD
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_ADD_VD); resetDriveCounter(); }
    RaidLevel VDName DriveGroups WriteOpt2 Assign
  ;

VDAddOptLst
  : %empty
  | VDAddOptLst VDAddOpt
  ;

VDAddOptLst2
  : %empty
  | VDAddOptLst2 VDAddOpt2
  ;

VDAddOpt
  : VDAddOptCommon
  | OptPDPARR
  | AftrVD
  | OptSpares
  ;

VDAddOpt2
  : VDAddOptCommon
  ;

VDAddOptCommon
  : TOKEN_FORCE { addOption(TOKEN_FORCE, $1); }
  | TOKEN_PDCACHE TOKEN_EQUAL onoffs { addOption(TOKEN_PDCACHE, $3); }
  | TOKEN_EMULATION_TYPE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_EMULATION_TYPE, $3); }
  | cbsize cbmode { addOption(TOKEN_CACHEBYPASSSIZE, $1); addOption(TOKEN_CACHEBYPASSMODE, $2); }
  | TOKEN_LS TOKEN_EQUAL LSOpts { addOption(TOKEN_LS, $3); }
  | WriteOpt
  | OtherOpts
  | TOKEN_STRPSZ TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_STRPSZ, $3); }
  | TOKEN_NONSHARED { addOption(TOKEN_NONSHARED, $1); }
  ;

OptPDPARR
  : TOKEN_PD_PER_ARRAY TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_PD_PER_ARRAY, $3); }
  ;

AftrVD
  : TOKEN_AFTERLD TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_AFTERLD, $3); }
  ;

WriteOpt
  : TOKEN_WB { addOption(TOKEN_WB, $1); }
  | TOKEN_WT { addOption(TOKEN_WT, $1); }
  | TOKEN_FWB { addOption(TOKEN_FWB, $1); }
  | TOKEN_AWB { addOption(TOKEN_AWB, $1); }
  ;

OtherOpts
  : TOKEN_PI { addOption(TOKEN_PI, $1); }
  | TOKEN_SED { addOption(TOKEN_SED, $1); }
  | TOKEN_RA { addOption(TOKEN_RA, $1); }
  | TOKEN_RAN { addOption(TOKEN_RAN, $1); }
  | TOKEN_DIO { addOption(TOKEN_DIO, $1); }
  | TOKEN_CIO { addOption(TOKEN_CIO, $1); }
  | TOKEN_SECURE { addOption(TOKEN_SECURE, $1); }
  | TOKEN_CACHEVD { addOption(TOKEN_CACHEVD, $1); }
  | TOKEN_UNMAP { addOption(TOKEN_UNMAP, $1); }
  | TOKEN_REUSETARGETID { addOption(TOKEN_REUSETARGETID, $1); }
  ;

onoffs
  : TOKEN_ON { $$ = numberText(TOKEN_ON); }
  | TOKEN_OFF { $$ = numberText(TOKEN_OFF); }
  | TOKEN_DEFAULT { $$ = numberText(TOKEN_DEFAULT); }
  ;

LSOpts
  : TOKEN_MAX_NOCACH { $$ = numberText(TOKEN_MAX_NOCACH); }
  | TOKEN_DEFAULT { $$ = numberText(TOKEN_DEFAULT); }
  | TOKEN_MUXAUTO { $$ = numberText(TOKEN_MUXAUTO); }
  | TOKEN_NONE { $$ = numberText(TOKEN_NONE); }
  | TOKEN_MAX { $$ = numberText(TOKEN_MAX); }
  ;

WriteOpt2
  : %empty
  | TOKEN_WB { addOption(TOKEN_WB, $1); }
  | TOKEN_WT { addOption(TOKEN_WT, $1); }
  ;

Assign
  : %empty
  | TOKEN_ASSIGNVD TOKEN_EQUAL VDNumberList { addOption(TOKEN_ASSIGNVD, $1); }
  ;

DiscardCacheOpt
  : TOKEN_DISCARDCACHE { addOption(TOKEN_DISCARDCACHE, $1); }
  ;

VDDelOpt
  : %empty
  | TOKEN_FORCE { addEmpty(TOKEN_FORCE); }
  | CCVD
  | DiscardCacheOpt
  | DiscardCacheOpt TOKEN_FORCE { addEmpty(TOKEN_FORCE); }
  | TOKEN_FORCE { addEmpty(TOKEN_FORCE); } DiscardCacheOpt
  ;

DelVD
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList OptDelete VDDelOpt
      { setVerbAndId(TOKEN_DEL, TOKEN_CPID_DEL_VD); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL OptDelete
      { setVerbAndId(TOKEN_DEL, TOKEN_CPID_DEL_VD); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL); }
    VDDelOpt
  ;

CfgDelete
  : CtrlNum OptDelete TOKEN_CONFIG OptionForceTmp
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_DEL_VD); addEmpty(TOKEN_CONFIG); }
  ;

VDExpansion
  : CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_EXPAND TOKEN_SIZE TOKEN_EQUAL SizeNUnit OptExpArray
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_VD_EXPANSION); addOption(TOKEN_SIZE, $8); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_EXPAND TOKEN_SIZE TOKEN_EQUAL SizeNUnit OptExpArray
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_VD_EXPANSION); addNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        addOption(TOKEN_SIZE, $7); }
  ;

OptExpArray
  : %empty
  | TOKEN_EXPANDARRAY { addNumber(TOKEN_EXPANDARRAY, TOKEN_EXPANDARRAY); }
  ;

/* ---- Security key commands ---- */

CtrlSecurity
  : CtrlNum TOKEN_SET securitykey passphrase securitykeyid volatilekeyopt
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_SCRTY); }
  | CtrlNum TOKEN_SET securitykey oldsecuritykey passphrase securitykeyid volatilekeyopt
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_SCRTY); }
  | CtrlNum TOKEN_SET TOKEN_SECURITYKEY TOKEN_KEYID TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_SCRTY); addOption(TOKEN_KEYID, $6); }
  | CtrlNum TOKEN_SET TOKEN_SECURITYKEY fileName
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_SCRTY); }
  | CtrlNum TOKEN_SET TOKEN_SECURITYKEY TOKEN_USE_EKMS
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_CTRL_SCRTY); addEmpty(TOKEN_USE_EKMS); }
  | CtrlNum TOKEN_COMPARE securitykey
      { setVerbAndId(TOKEN_COMPARE, TOKEN_CPID_CTRL_SCRTY); }
  | CtrlNum TOKEN_COMPARE TOKEN_SECURITYKEY fileName
      { setVerbAndId(TOKEN_COMPARE, TOKEN_CPID_CTRL_SCRTY); }
  | CtrlNum OptDelete TOKEN_SECURITYKEY
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_CTRL_SCRTY); }
  ;

securitykey
  : TOKEN_SECURITYKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_SECURITYKEY, $3); }
  ;

oldsecuritykey
  : TOKEN_OLDSECURITYKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_OLDSECURITYKEY, $3); }
  ;

passphrase
  : %empty
  | TOKEN_PASSPHRASE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_PASSPHRASE, $3); }
  ;

securitykeyid
  : %empty
  | TOKEN_KEYID TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_KEYID, $3); }
  ;

volatilekeyopt
  : %empty
  | TOKEN_VOLATILEKEY TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_VOLATILEKEY, $3); }
  ;

/* ---- Configuration pages, hardware devices, configuration files ---- */

FactoryConfigPage
  : CtrlNum TOKEN_GET TOKEN_CONFIG_PAGE ConfigPageOptions
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_FACTORY_CONFIG_PAGE); }
  | CtrlNum TOKEN_SET TOKEN_CONFIG_PAGE ConfigPageOptions
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_FACTORY_CONFIG_PAGE); }
  ;

FactoryHwDevicePage
  : CtrlNum TOKEN_GET TOKEN_HW_DEVICE HwDevicePageOptions
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_FACTORY_HWDEVICE_PAGE); }
  | CtrlNum TOKEN_SET TOKEN_HW_DEVICE HwDevicePageOptions
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_FACTORY_HWDEVICE_PAGE); }
  ;

SetGetConfig
  : CtrlNum TOKEN_SET TOKEN_CONFIG fileName { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_GET_CONFIG); }
  | CtrlNum TOKEN_GET TOKEN_CONFIG fileName { setVerbAndId(TOKEN_GET, TOKEN_CPID_SET_GET_CONFIG); }
  ;

ConfigPageOptions
  : persistentOption pageTypeOption pageNumOption pageAddrOption fileName
  ;

persistentOption
  : %empty
  | TOKEN_PERSISTENT { addEmpty(TOKEN_PERSISTENT); }
  ;

pageTypeOption
  : TOKEN_PAGETYPE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_PAGETYPE, $3); }
  ;

pageNumOption
  : TOKEN_PAGENUM TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_PAGENUM, $3); }
  ;

pageAddrOption
  : TOKEN_PAGEADDRESS TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_PAGEADDRESS, $3); }
  ;

HwDevicePageOptions
  : TOKEN_DEVICETYPE TOKEN_EQUAL TOKEN_NUMBER busNumSlaveAddrOption startOffsetandSizeOption fileName
      { addOption(TOKEN_DEVICETYPE, $3); }
  | TOKEN_DEVICETYPE TOKEN_EQUAL TOKEN_NUMBER pathNameOneFwType pathNameTwoFwType
      { addOption(TOKEN_DEVICETYPE, $3); }
  ;

busNumSlaveAddrOption
  : %empty
  | TOKEN_BUS TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLAVEADDRESS TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { addOption(TOKEN_BUS, $3); addOption(TOKEN_SLAVEADDRESS, $6); }
  ;

startOffsetandSizeOption
  : %empty
  | TOKEN_OFFSET TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_OFFSET, $3); }
  | TOKEN_OFFSET TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT TOKEN_SIZE TOKEN_EQUAL TOKEN_NUMBER
      { addOption(TOKEN_OFFSET, $3); addOption(TOKEN_SIZE, $6); }
  ;

/* ---- JBOD drives and personality behaviour ---- */

JbodShow
  : CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList TOKEN_SHOW
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_EPD_INFO); addOption(TOKEN_OBJ_JBOD, "1"); }
    JbodShowOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL TOKEN_SHOW
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_EPD_INFO); addOption(TOKEN_OBJ_JBOD, "1");
        addNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL); }
    JbodShowOptions
  | CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList TOKEN_SHOW
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_VD_INFO); addOption(TOKEN_OBJ_JBOD, "1"); }
    EpdShowOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL TOKEN_SHOW
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SHOW_VD_INFO); addOption(TOKEN_OBJ_JBOD, "1");
        addNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL); }
    EpdShowOptions
  ;

JbodShowOptions
  : %empty
  | TOKEN_ALL { addEmpty(TOKEN_ALL); }
  | TOKEN_UNMAP { addEmpty(TOKEN_UNMAP); }
  ;

EpdShowOptions
  : %empty
  | TOKEN_INIT { addEmpty(TOKEN_INIT); }
  | TOKEN_ERASE { addEmpty(TOKEN_ERASE); }
  ;

JbodSet
  : CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList TOKEN_SET
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_VD_PROPERTY); addOption(TOKEN_OBJ_JBOD, "1"); }
    SetEpdOptionWithOring
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL TOKEN_SET
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_VD_PROPERTY); addOption(TOKEN_OBJ_JBOD, "1");
        addNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL); }
    SetEpdOptionWithOring
  ;

SetEpdOptionWithOring
  : EpdSetOptions
  | EpdSetOptions SetEpdOptionWithOring
  ;

EpdSetOptions
  : BootDrvOption
  | UNmapVdOptions
  ;

JbodOpStart
  : CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList TOKEN_START
      { setVerbAndId(TOKEN_START, TOKEN_CPID_START_VD_OPERATION); addOption(TOKEN_OBJ_JBOD, "1"); }
    EpdStartOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL TOKEN_START
      { setVerbAndId(TOKEN_START, TOKEN_CPID_START_VD_OPERATION); addOption(TOKEN_OBJ_JBOD, "1");
        addNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL); }
    EpdStartOptions
  ;

EpdStartOptions
  : TOKEN_INIT { addEmpty(TOKEN_INIT); }
  | TOKEN_INIT TOKEN_FORCE { addEmpty(TOKEN_INIT); addEmpty(TOKEN_FORCE); }
  | TOKEN_INIT TOKEN_FULL { addEmpty(TOKEN_INIT); addEmpty(TOKEN_FULL); }
  | TOKEN_INIT TOKEN_FULL TOKEN_FORCE { addEmpty(TOKEN_INIT); addEmpty(TOKEN_FULL); addEmpty(TOKEN_FORCE); }
  | TOKEN_ERASE drvErasePatternOption { addEmpty(TOKEN_ERASE); }
  | TOKEN_ERASE drvErasePatternOption TOKEN_FORCE { addEmpty(TOKEN_ERASE); addEmpty(TOKEN_FORCE); }
  ;

JbodOpStop
  : CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList TOKEN_STOP
      { setVerbAndId(TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION); addOption(TOKEN_OBJ_JBOD, "1"); }
    EpdStopOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL TOKEN_STOP
      { setVerbAndId(TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION); addOption(TOKEN_OBJ_JBOD, "1");
        addNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL); }
    EpdStopOptions
  ;

EpdStopOptions
  : TOKEN_INIT { addEmpty(TOKEN_INIT); }
  | TOKEN_ERASE { addEmpty(TOKEN_ERASE); }
  ;

DelJBOD
  : CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList OptDelete EPDDelOptLst
      { setVerbAndId(TOKEN_DEL, TOKEN_CPID_DEL_VD); addOption(TOKEN_OBJ_JBOD, "1"); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL OptDelete
      { setVerbAndId(TOKEN_DEL, TOKEN_CPID_DEL_VD); addOption(TOKEN_OBJ_JBOD, "1");
        addNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL); }
    EPDDelOptLst
  ;

EPDDelOptLst
  : %empty
  | TOKEN_FORCE { addOption(TOKEN_FORCE, $1); }
  ;

EPDNumber
  : TOKEN_NUMBER
      { addOption(TOKEN_OBJ_EPD, $1); CHECK_OR_FAIL(valueOfKey(TOKEN_OBJ_EPD, 0) <= 254, kRangeOrCount); }
  | TOKEN_RANGE_OF_NUMBERS
      { EXPAND_RANGE($1, TOKEN_OBJ_EPD, count_ > 254, kRangeOrCount); }
  ;

EpdNumberList
  : EPDNumber
  | EPDNumber TOKEN_COMMA EpdNumberList
      { CHECK_OR_FAIL(!hasDuplicateValues(TOKEN_OBJ_EPD), "Duplicate objects not accepted ");
        CHECK_OR_FAIL(!anyValueAbove(TOKEN_OBJ_EPD, 255), kRangeOrCount); }
  ;

AddJBOD
  : CtrlNum TOKEN_ADD TOKEN_JBOD
      { setVerbAndId(TOKEN_ADD, TOKEN_CPID_ADD_VD); addOption(TOKEN_OBJ_JBOD, "1");
        addOption(TOKEN_OBJ_EPD, $3); resetDriveCounter(); }
    DriveGroups2
  ;

PersonalityEPDOpts
  : CtrlNum TOKEN_SET TOKEN_PERSONALITY TOKEN_EQUAL personalityOption
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); addOption(TOKEN_PERSONALITY, $5); }
  | CtrlNum TOKEN_SET TOKEN_PERSONALITY TOKEN_BEHAVIOR TOKEN_EQUAL epdBhvrOptions
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_PERSONALITY); addOption(TOKEN_BEHAVIOR, $6); }
  | CtrlNum TOKEN_SET TOKEN_PERSONALITY TOKEN_BEHAVIOR epdConfigOptions Immediate
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_PERSONALITY); }
  | CtrlNum TOKEN_SET TOKEN_PERSONALITY TOKEN_BEHAVIOR TOKEN_EQUAL epdBhvrOptions epdConfigOptions Immediate
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SET_PERSONALITY); addOption(TOKEN_BEHAVIOR, $6); }
  ;

epdBhvrOptions
  : TOKEN_JBOD
  | TOKEN_NONE
  ;

epdConfigOptions
  : epdOptions
  | epdOptions epdConfigOptions
  ;

epdOptions
  : TOKEN_MULTIPATH TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_MULTIPATH, $3); }
  | TOKEN_AUTOPINNEDCACHEDISCARD TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_AUTOPINNEDCACHEDISCARD, $3); }
  | TOKEN_FAILPDONREADME TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_FAILPDONREADME, $3); }
  | TOKEN_MULTI_INIT TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_MULTI_INIT, $3); }
  | TOKEN_SESMGMT TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_SESMGMT, $3); }
  | TOKEN_SECURE_SED TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_SECURE_SED, $3); }
  | TOKEN_LOW_LATENCY TOKEN_EQUAL mwOffLowOptions { addOption(TOKEN_LOW_LATENCY, $3); }
  ;

mwOffLowOptions
  : TOKEN_LOW
  | TOKEN_OFF
  ;

/* ---- Statdump, drive performance monitoring, NVMe repair, SPDM ---- */

CtrlDump
  : CtrlNum TOKEN_SHOW TOKEN_STATDUMP { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_STATDUMP); }
  | CtrlNum TOKEN_SET TOKEN_STATDUMP TOKEN_STATE TOKEN_EQUAL mwOnOffOptions
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_STATDUMP); addOption(TOKEN_STATE, $6); }
  | CtrlNum TOKEN_SET TOKEN_STATDUMP statDumpOptionsWithOring
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_STATDUMP); }
  | CtrlNum TOKEN_GET TOKEN_STATDUMP TOKEN_ID TOKEN_EQUAL TOKEN_NUMBER fileName norttdumpOption
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_STATDUMP); addOption(TOKEN_ID, $6); }
  | CtrlNum TOKEN_GET TOKEN_STATDUMP TOKEN_ID TOKEN_EQUAL TOKEN_ALL norttdumpOption
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_STATDUMP); addEmpty(TOKEN_ALL); }
  | CtrlNum TOKEN_GET TOKEN_STATDUMP norttdumpOption
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_STATDUMP); }
  | CtrlNum OptDelete TOKEN_STATDUMP forceOption
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_STATDUMP); }
  ;

statDumpOptionsWithOring
  : statDumpOptions
  | statDumpOptions statDumpOptionsWithOring
  ;

statDumpOptions
  : TOKEN_SAVECOUNT TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_SAVECOUNT, $3); }
  | TOKEN_DELAYOCR TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_DELAYOCR, $3); }
  | TOKEN_PREBOOTTRACE TOKEN_EQUAL mwOnOffOptions { addOption(TOKEN_PREBOOTTRACE, $3); }
  ;

norttdumpOption
  : %empty
  | TOKEN_NORTTDUMP { addOption(TOKEN_NORTTDUMP, $1); }
  ;

DpmStartStop
  : CtrlNum TOKEN_START TOKEN_DPM { setVerbAndId(TOKEN_START, TOKEN_CPID_DPM); }
  | CtrlNum TOKEN_STOP TOKEN_DPM { setVerbAndId(TOKEN_STOP, TOKEN_CPID_DPM); }
  ;

DpmShowDelete
  : PdNum TOKEN_SHOW TOKEN_DPMSTAT DpmType { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_DPM); }
  | CtrlNum OptDelete TOKEN_DPMSTAT DpmType { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_DPM); }
  | CtrlNum OptDelete TOKEN_DPMSTAT TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_ALL
      { setVerbAndId(TOKEN_DELETE, TOKEN_CPID_DPM); addNumber(TOKEN_RAID_TYPE, TOKEN_ALL); }
  ;

DpmType
  : TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_DPM_HIST { addNumber(TOKEN_RAID_TYPE, TOKEN_DPM_HIST); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_DPM_LCT { addNumber(TOKEN_RAID_TYPE, TOKEN_DPM_LCT); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_RA { addNumber(TOKEN_RAID_TYPE, TOKEN_RA); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_DPM_EXT { addNumber(TOKEN_RAID_TYPE, TOKEN_DPM_EXT); }
  ;

NVMeErrorReporting
  : CtrlNum TOKEN_SHOW TOKEN_FAILEDNVMEDEVICES
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_NVME_ERROR_HANDLER); addEmpty(TOKEN_FAILEDNVMEDEVICES); }
  | PdNum TOKEN_SHOW TOKEN_REPAIR
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_NVME_ERROR_HANDLER); addEmpty(TOKEN_SHOW); addEmpty(TOKEN_REPAIR); }
  | PdNum TOKEN_START TOKEN_REPAIR
      { setVerbAndId(TOKEN_START, TOKEN_CPID_NVME_ERROR_HANDLER); addEmpty(TOKEN_START); addEmpty(TOKEN_REPAIR); }
  | PdNum TOKEN_START TOKEN_REPAIR TOKEN_FORCE
      { setVerbAndId(TOKEN_START, TOKEN_CPID_NVME_ERROR_HANDLER); addEmpty(TOKEN_START); addEmpty(TOKEN_REPAIR);
        addEmpty(TOKEN_FORCE); }
  | PdNum TOKEN_STOP TOKEN_REPAIR
      { setVerbAndId(TOKEN_STOP, TOKEN_CPID_NVME_ERROR_HANDLER); addEmpty(TOKEN_STOP); addEmpty(TOKEN_REPAIR); }
  ;

spdmSecurityCmd
  : CtrlNum TOKEN_SHOW TOKEN_SECURITY TOKEN_SPDM TOKEN_SLOTGROUP TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLOT TOKEN_EQUAL TOKEN_NUMBER
      { setVerbAndId(TOKEN_SHOW, TOKEN_CPID_SPDM_SECURITY); addOption(TOKEN_SLOTGROUP, $7); addOption(TOKEN_SLOT, $10); }
  | CtrlNum TOKEN_EXPORT TOKEN_SECURITY TOKEN_SPDM TOKEN_SLOTGROUP TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLOT TOKEN_EQUAL TOKEN_NUMBER TOKEN_SUBJECT TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT fileName
      { setVerbAndId(TOKEN_EXPORT, TOKEN_CPID_SPDM_SECURITY); addOption(TOKEN_SLOTGROUP, $7); addOption(TOKEN_SLOT, $10);
        addOption(TOKEN_SUBJECT, $13); }
  | CtrlNum TOKEN_IMPORT TOKEN_SECURITY TOKEN_SPDM TOKEN_SLOTGROUP TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLOT TOKEN_EQUAL TOKEN_NUMBER fileName sealOption
      { setVerbAndId(TOKEN_IMPORT, TOKEN_CPID_SPDM_SECURITY); addOption(TOKEN_SLOTGROUP, $7); addOption(TOKEN_SLOT, $10); }
  | CtrlNum TOKEN_SET TOKEN_SECURITY TOKEN_SPDM TOKEN_SLOTGROUP TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLOT TOKEN_EQUAL TOKEN_NUMBER TOKEN_INVALIDATE forceOption
      { setVerbAndId(TOKEN_SET, TOKEN_CPID_SPDM_SECURITY); addOption(TOKEN_SLOTGROUP, $7); addOption(TOKEN_SLOT, $10);
        addEmpty(TOKEN_INVALIDATE); }
  | CtrlNum TOKEN_GET TOKEN_SECURITY TOKEN_SPDM TOKEN_SLOTGROUP TOKEN_EQUAL TOKEN_NUMBER TOKEN_SLOT TOKEN_EQUAL TOKEN_NUMBER fileName
      { setVerbAndId(TOKEN_GET, TOKEN_CPID_SPDM_SECURITY); addOption(TOKEN_SLOTGROUP, $7); addOption(TOKEN_SLOT, $10); }
  ;

sealOption
  : %empty
  | TOKEN_SEAL { addOption(TOKEN_SEAL, $1); }
  ;

/* ---- Diagnostic buffers ---- */

DiagBuffer
  : CtrlNum TOKEN_DB TOKEN_DB_REGISTER diagType sizeOption prodMask iopMask plMask irMask
      { addEmpty(TOKEN_DB_REGISTER); setVerbAndId(TOKEN_DB, TOKEN_CPID_DIAG_BUFF); }
  | CtrlNum TOKEN_DB TOKEN_DB_QUERY diagType
      { addEmpty(TOKEN_DB_QUERY); setVerbAndId(TOKEN_DB, TOKEN_CPID_DIAG_BUFF); }
  | CtrlNum TOKEN_DB TOKEN_DB_RELEASE diagType
      { addEmpty(TOKEN_DB_RELEASE); setVerbAndId(TOKEN_DB, TOKEN_CPID_DIAG_BUFF); }
  | CtrlNum TOKEN_DB TOKEN_DB_READ diagType fileName
      { addEmpty(TOKEN_DB_READ); setVerbAndId(TOKEN_DB, TOKEN_CPID_DIAG_BUFF); }
  | CtrlNum TOKEN_DB TOKEN_DB_UNREGISTER diagType
      { addEmpty(TOKEN_DB_UNREGISTER); setVerbAndId(TOKEN_DB, TOKEN_CPID_DIAG_BUFF); }
  | CtrlNum TOKEN_DB TOKEN_SET triggerTypeVals
      { addEmpty(TOKEN_SET); setVerbAndId(TOKEN_DB, TOKEN_CPID_DIAG_BUFF); }
  | CtrlNum TOKEN_DB TOKEN_GET TOKEN_RAID_TYPE TOKEN_EQUAL triggerType
      { addEmpty(TOKEN_GET); setVerbAndId(TOKEN_DB, TOKEN_CPID_DIAG_BUFF); }
  | CtrlNum TOKEN_DB TOKEN_GET TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_ALL
      { addEmpty(TOKEN_GET); addEmpty(TOKEN_ALL); setVerbAndId(TOKEN_DB, TOKEN_CPID_DIAG_BUFF); }
  | CtrlNum TOKEN_DB TOKEN_DELETE TOKEN_RAID_TYPE TOKEN_EQUAL triggerType
      { addEmpty(TOKEN_DELETE); setVerbAndId(TOKEN_DB, TOKEN_CPID_DIAG_BUFF); }
  | CtrlNum TOKEN_DB TOKEN_DELETE TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_ALL
      { addEmpty(TOKEN_DELETE); addEmpty(TOKEN_ALL); setVerbAndId(TOKEN_DB, TOKEN_CPID_DIAG_BUFF); }
  ;

diagType
  : TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_TRACE { addEmpty(TOKEN_TRACE); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_SNAPSHOT { addEmpty(TOKEN_SNAPSHOT); }
  ;

sizeOption
  : %empty
  | TOKEN_SIZE TOKEN_EQUAL TOKEN_NUMBER { addOption(TOKEN_SIZE, $3); }
  ;

prodMask
  : %empty
  | TOKEN_PROD_MASK TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_PROD_MASK, $3); }
  ;

iopMask
  : %empty
  | TOKEN_IOP_MASK TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_IOP_MASK, $3); }
  ;

plMask
  : %empty
  | TOKEN_PL_MASK TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_PL_MASK, $3); }
  ;

irMask
  : %empty
  | TOKEN_IR_MASK TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_IR_MASK, $3); }
  ;

masterValOpt
  : TOKEN_MASTER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT { addOption(TOKEN_MASTER, $3); }
  ;

eventValOpt
  : TOKEN_EVENT TOKEN_EVENTLOGQUALIFIER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT TOKEN_EVENTVALUE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { addEmpty(TOKEN_EVENT); addOption(TOKEN_EVENTLOGQUALIFIER, $4); addOption(TOKEN_EVENTVALUE, $7); }
  ;

hmiValOpt
  : TOKEN_HMI TOKEN_LOGINFO TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT TOKEN_IOCSTATUS TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { addEmpty(TOKEN_HMI); addOption(TOKEN_LOGINFO, $4); addOption(TOKEN_IOCSTATUS, $7); }
  ;

scsiValOpt
  : TOKEN_SCSI TOKEN_SENSEKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT TOKEN_ASC TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT TOKEN_ASCQ TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT
      { addEmpty(TOKEN_SCSI); addOption(TOKEN_SENSEKEY, $4); addOption(TOKEN_ASC, $7); addOption(TOKEN_ASCQ, $10); }
  ;

eventValOpts
  : eventValOpt
  | eventValOpt eventValOpts
  ;

hmiValOpts
  : hmiValOpt
  | hmiValOpt hmiValOpts
  ;

scsiValOpts
  : scsiValOpt
  | scsiValOpt scsiValOpts
  ;

/* One to four trigger groups in the order master, event, hmi, scsi. */
triggerTypeVals
  : masterValOpt optEventVals optHmiVals optScsiVals
  | eventValOpts optHmiVals optScsiVals
  | hmiValOpts optScsiVals
  | scsiValOpts
  ;

optEventVals
  : %empty
  | eventValOpts
  ;

optHmiVals
  : %empty
  | hmiValOpts
  ;

optScsiVals
  : %empty
  | scsiValOpts
  ;

masterType : TOKEN_MASTER { addEmpty(TOKEN_MASTER); } ;
eventType : TOKEN_EVENT { addEmpty(TOKEN_EVENT); } ;
hmiType : TOKEN_HMI { addEmpty(TOKEN_HMI); } ;
scsiType : TOKEN_SCSI { addEmpty(TOKEN_SCSI); } ;

/* A comma-separated list of trigger types, each at most once, in order. */
triggerType
  : masterType triggerTail1
  | eventType triggerTail2
  | hmiType triggerTail3
  | scsiType
  ;

triggerTail1
  : %empty
  | TOKEN_COMMA eventType triggerTail2
  | TOKEN_COMMA hmiType triggerTail3
  | TOKEN_COMMA scsiType
  ;

triggerTail2
  : %empty
  | TOKEN_COMMA hmiType triggerTail3
  | TOKEN_COMMA scsiType
  ;

triggerTail3
  : %empty
  | TOKEN_COMMA scsiType
  ;

/* ---- Help requests ---- */

showHelp
  : hlpOpt HlpSyntaxOpt pagehelp { helpRequest(TOKEN_TAG_CMDSYTX); }                        /* 1498 */
  | hlpOpt HlpSyntaxOpt TOKEN_TAG_DETAILED pagehelp { helpRequest(TOKEN_TAG_DETAILED); }   /* 1499 */
  | HlpSyntaxOpt hlpOpt pagehelp { helpRequest(TOKEN_TAG_CMDSYTX); }                        /* 1500 */
  | HlpSyntaxOpt TOKEN_TAG_DETAILED hlpOpt pagehelp { helpRequest(TOKEN_TAG_DETAILED); }   /* 1501 */
  | hlpOpt pagehelp { helpRequest(TOKEN_TAG_CMDSYTX); }                                     /* 1502 */
  | TOKEN_TAG_DETAILED hlpOpt pagehelp { helpRequest(TOKEN_TAG_DETAILED); }                /* 1503 */
  | hlpOpt TOKEN_TAG_DETAILED pagehelp { helpRequest(TOKEN_TAG_DETAILED); }                /* 1504 */
  | TOKEN_CLIVERSION
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP); helpOption(TOKEN_CLIVERSION, TOKEN_CLIVERSION); }
  | TOKEN_JSON
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP); helpOption(TOKEN_HELP_HELP, TOKEN_HELP_HELP); }
  | TOKEN_QVONLY
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP); helpOption(TOKEN_HELP_HELP, TOKEN_HELP_HELP); }
  | TOKEN_NOLOG
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP); helpOption(TOKEN_HELP_HELP, TOKEN_HELP_HELP); }
  | TOKEN_SET_LOG_FILE_NAME
      { setVerbAndId(TOKEN_HELP_MWCLI, TOKEN_CPID_HELP); helpOption(TOKEN_HELP_HELP, TOKEN_HELP_HELP); }
  ;

HlpSyntaxOpt
  : shwHlpSyntax                /* 1490 */
  | HlpSyntaxOpt shwHlpSyntax   /* 1491 */
  ;

hlpOpt
  : TOKEN_HELP       /* 1492 */
  | TOKEN_HELP_SHT   /* 1493 */
  | TOKEN_Q_MARK     /* 1494 */
  ;

pagehelp
  : %empty                                /* 1495 */
  | TOKEN_PAGE { setPageSize(20); }       /* 1496 */
  | TOKEN_PAGE TOKEN_EQUAL valueOpt { setPageSizeText($3); }  /* 1497 */
  ;

/* Help-tag words: each word typed after "help" with the help tags it selects. */
shwHlpSyntax
  : TOKEN_ASTERIX { helpTag(559); }  /* 1187 */
  | TOKEN_SSDCACHING { helpTag(743); }  /* 1188 */
  | TOKEN_TAG_IT { helpTag(752); }  /* 1189 */
  | TOKEN_ENABLEFLUSHWRITEVERIFY { helpTag(926); }  /* 1190 */
  | TOKEN_HELP_HELP { helpOption(TOKEN_HELP_HELP, TOKEN_HELP_HELP); }  /* 1191 */
  | TOKEN_SLASH TOKEN_TAG_CTRL { helpTag(791); }  /* 1192 */
  | TOKEN_TAG_CTRL { helpTag(791); }  /* 1193 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_ENCL { helpTag(792); }  /* 1194 */
  | TOKEN_SLASH TOKEN_TAG_ENCL { helpTag(792); }  /* 1195 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_ENCL TOKEN_SLASH TOKEN_TAG_SLOT { helpTag(793); }  /* 1196 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_SLOT { helpTag(793); }  /* 1197 */
  | TOKEN_SLASH TOKEN_TAG_SLOT { helpTag(793); }  /* 1198 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_VD { helpTag(794); }  /* 1199 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_VD { helpTag(794); }  /* 1200 */
  | TOKEN_SLASH TOKEN_TAG_VD { helpTag(794); }  /* 1201 */
  | TOKEN_SLASH TOKEN_VD { helpTag(794); }  /* 1202 */
  | TOKEN_VD { helpTag(554); }  /* 1203 */
  | TOKEN_TAG_VD { helpTag(794); }  /* 1204 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_DG { helpTag(795); }  /* 1205 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_DGALL { helpTag(707); }  /* 1206 */
  | TOKEN_SLASH TOKEN_DGALL { helpTag(707); }  /* 1207 */
  | TOKEN_SLASH TOKEN_TAG_DG { helpTag(795); }  /* 1208 */
  | TOKEN_TIERVANE { helpTag(126); }  /* 1210 */
  | TOKEN_MIRROR { helpTag(538); }  /* 1211 */
  | TOKEN_EACH { helpTag(692); }  /* 1212 */
  | TOKEN_PHY_LINK_SPEED { helpTag(889); }  /* 1213 */
  | TOKEN_STATE { helpTag(702); }  /* 1214 */
  | TOKEN_MFG { helpTag(572); }  /* 1215 */
  | TOKEN_MODE { helpTag(411); }  /* 1216 */
  | TOKEN_SET TOKEN_MODE { helpTag(411); }  /* 1217 */
  | TOKEN_FREESPACE { helpTag(798); }  /* 1218 */
  | TOKEN_ADD { helpTag(132); }  /* 1219 */
  | TOKEN_TAG_ADD { helpTag(757); }  /* 1220 */
  | TOKEN_DEL { helpTag(758); }  /* 1221 */
  | TOKEN_DELETE { helpTag(758); }  /* 1222 */
  | TOKEN_SHOW { helpTag(759); }  /* 1223 */
  | TOKEN_SPLIT { helpTag(171); }  /* 1224 */
  | TOKEN_APPLY { helpTag(901); }  /* 1226 */
  | TOKEN_SET { helpTag(760); }  /* 1227 */
  | TOKEN_GET { helpTag(761); }  /* 1228 */
  | TOKEN_COMPARE { helpTag(762); }  /* 1229 */
  | TOKEN_START { helpTag(763); }  /* 1230 */
  | TOKEN_STOP { helpTag(764); }  /* 1231 */
  | TOKEN_RESUME { helpTag(766); }  /* 1232 */
  | TOKEN_RESET { helpTag(767); }  /* 1233 */
  | TOKEN_SUSPEND { helpTag(768); }  /* 1234 */
  | TOKEN_FLUSH { helpTag(769); }  /* 1235 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_FOREIGN { helpTag(799); }  /* 1236 */
  | TOKEN_SLASH TOKEN_TAG_FOREIGN { helpTag(799); }  /* 1237 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_FOREIGNALL { helpTag(727); }  /* 1238 */
  | TOKEN_SLASH TOKEN_FOREIGNALL { helpTag(727); }  /* 1239 */
  | TOKEN_IMPORT { helpTag(770); }  /* 1240 */
  | TOKEN_PREVIEW { helpTag(771); }  /* 1241 */
  | TOKEN_PAUSE { helpTag(772); }  /* 1242 */
  | TOKEN_SPINUP { helpTag(801); }  /* 1243 */
  | TOKEN_SPINDOWN { helpTag(800); }  /* 1244 */
  | TOKEN_INSERT { helpTag(802); }  /* 1245 */
  | TOKEN_EXPANSION { helpTag(803); }  /* 1246 */
  | TOKEN_EXPAND { helpTag(749); }  /* 1247 */
  | TOKEN_HIDE { helpTag(383); }  /* 1249 */
  | TOKEN_HOTSPARE_DRIVE { helpTag(657); }  /* 1250 */
  | TOKEN_SECURITYKEY TOKEN_KEYID { helpTag(396); }  /* 1251 */
  | TOKEN_POH { helpTag(933); }  /* 1252 */
  | TOKEN_PATROLREAD { helpTag(676); }  /* 1253 */
  | TOKEN_DOWNLOAD { helpTag(154); }  /* 1254 */
  | TOKEN_FACTORY_SETTINGS { helpTag(539); }  /* 1255 */
  | TOKEN_SECUREERASE { helpTag(118); }  /* 1256 */
  | TOKEN_BOOTDRIVE { helpTag(678); }  /* 1258 */
  | TOKEN_SANITIZE { helpTag(820); }  /* 1260 */
  | TOKEN_REBUILDRATE { helpTag(480); }  /* 1261 */
  | TOKEN_ALLOWBOOTWITHPINNEDCACHE { helpTag(215); }  /* 1262 */
  | TOKEN_ACTIVITYFORLOCATE { helpTag(644); }  /* 1263 */
  | TOKEN_MAUTOENHANCEDIMPORT { helpTag(607); }  /* 1264 */
  | TOKEN_SPINDOWNHSP { helpTag(609); }  /* 1265 */
  | TOKEN_OCR { helpTag(605); }  /* 1266 */
  | TOKEN_SESMULTIPATHCFG { helpTag(941); }  /* 1267 */
  | TOKEN_PERFMODE { helpTag(457); }  /* 1268 */
  | TOKEN_PERFMODEVALUES { helpTag(460); }  /* 1269 */
  | TOKEN_PCI { helpTag(900); }  /* 1270 */
  | TOKEN_PNPID { helpTag(573); }  /* 1271 */
  | TOKEN_PHY_ERROR_COUNTERS { helpTag(808); }  /* 1273 */
  | TOKEN_PHY_EVENTS { helpTag(1008); }  /* 1274 */
  | TOKEN_LARGEIOSUPPORT { helpTag(721); }  /* 1277 */
  | TOKEN_LINK_INFO { helpTag(894); }  /* 1278 */
  | TOKEN_ASSEMBLYNUMBER { helpTag(595); }  /* 1279 */
  | TOKEN_UPDATE_VPD { helpTag(589); }  /* 1280 */
  | TOKEN_SASADD { helpTag(590); }  /* 1281 */
  | TOKEN_SASADDHI { helpTag(591); }  /* 1282 */
  | TOKEN_SASADDRESS { helpTag(583); }  /* 1283 */
  | TOKEN_TRACERNUMBER { helpTag(593); }  /* 1284 */
  | TOKEN_BOARDNAME { helpTag(594); }  /* 1285 */
  | TOKEN_AUTOREBUILD { helpTag(577); }  /* 1286 */
  | TOKEN_LDRESTRICT { helpTag(917); }  /* 1287 */
  | TOKEN_AUTOPDCACHE { helpTag(909); }  /* 1288 */
  | TOKEN_AUTOCONFIG { helpTag(847); }  /* 1289 */
  | TOKEN_CACHEBYPASS { helpTag(614); }  /* 1290 */
  | TOKEN_LOADBALANCE { helpTag(392); }  /* 1291 */
  | TOKEN_USEFDEONLYENCRYPT { helpTag(393); }  /* 1292 */
  | TOKEN_PRCORRECTCONFGUREDAREAS { helpTag(615); }  /* 1293 */
  | TOKEN_ENBL_GHSP { helpTag(579); }  /* 1294 */
  | TOKEN_SMARTPOLLINTERVAL { helpTag(582); }  /* 1295 */
  | TOKEN_MNCQ { helpTag(619); }  /* 1296 */
  | TOKEN_CONFIGAUTOBALANCE { helpTag(908); }  /* 1297 */
  | TOKEN_MAINTAINPDFAILHISTORY { helpTag(620); }  /* 1298 */
  | TOKEN_RESTOREHOTSPAREONINSERTION { helpTag(621); }  /* 1299 */
  | TOKEN_BATTERYWARNING { helpTag(622); }  /* 1300 */
  | TOKEN_ABORTCCONERROR { helpTag(209); }  /* 1301 */
  | TOKEN_ECCBUCKETSIZE { helpTag(206); }  /* 1302 */
  | TOKEN_ECCBUCKETLEAKRATE { helpTag(207); }  /* 1303 */
  | TOKEN_CACHEFLUSH_INTERVAL { helpTag(623); }  /* 1304 */
  | TOKEN_PATROLREADRATE { helpTag(481); }  /* 1305 */
  | TOKEN_BGIRATE { helpTag(196); }  /* 1306 */
  | TOKEN_SGPIOFORCE { helpTag(576); }  /* 1307 */
  | TOKEN_CCRATE { helpTag(519); }  /* 1309 */
  | TOKEN_RECONRATE { helpTag(197); }  /* 1310 */
  | TOKEN_SPINUPDELAY { helpTag(199); }  /* 1311 */
  | TOKEN_SPINUPDRVCNT { helpTag(198); }  /* 1312 */
  | TOKEN_MCOERCIONMODE { helpTag(643); }  /* 1313 */
  | TOKEN_BIOS { helpTag(684); }  /* 1314 */
  | TOKEN_EXPOSEBIOS { helpTag(679); }  /* 1315 */
  | TOKEN_TIME { helpTag(279); }  /* 1316 */
  | TOKEN_POWER_MONITORING { helpTag(911); }  /* 1317 */
  | TOKEN_CTRL_ALARM { helpTag(880); }  /* 1318 */
  | TOKEN_FIRMWAREDEVICEORDER { helpTag(951); }  /* 1319 */
  | TOKEN_FOREIGNAUTOIMPORT { helpTag(883); }  /* 1320 */
  | TOKEN_AUTOBACKPLANE { helpTag(881); }  /* 1321 */
  | TOKEN_DIRECTPDMAPPING { helpTag(177); }  /* 1322 */
  | TOKEN_SUPPORTSSDPATROLREAD { helpTag(469); }  /* 1323 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_PHY { helpTag(804); }  /* 1325 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_LANE { helpTag(805); }  /* 1326 */
  | TOKEN_SLASH TOKEN_TAG_PHY { helpTag(804); }  /* 1327 */
  | TOKEN_SLASH TOKEN_TAG_LANE { helpTag(805); }  /* 1328 */
  | TOKEN_SLASH TOKEN_TAG_MX { helpTag(796); }  /* 1329 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_PHY { helpTag(281); }  /* 1330 */
  | TOKEN_SLASH TOKEN_PHY { helpTag(281); }  /* 1331 */
  | TOKEN_SLASH TOKEN_LANE { helpTag(282); }  /* 1332 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_OBJ_BBU { helpTag(813); }  /* 1333 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_MX TOKEN_SHOW { helpTag(131); }  /* 1334 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_MX { helpTag(796); }  /* 1335 */
  | TOKEN_SLASH TOKEN_OBJ_BBU { helpTag(813); }  /* 1337 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_OBJ_HV { helpTag(544); }  /* 1338 */
  | TOKEN_SLASH TOKEN_OBJ_HV { helpTag(544); }  /* 1339 */
  | TOKEN_ENERGYPACK { helpTag(828); }  /* 1343 */
  | TOKEN_PI { helpTag(701); }  /* 1346 */
  | TOKEN_SUBOEMID { helpTag(905); }  /* 1347 */
  | TOKEN_COLINFO { helpTag(817); }  /* 1348 */
  | TOKEN_BBMT { helpTag(906); }  /* 1349 */
  | TOKEN_ALL { helpTag(299); }  /* 1350 */
  | TOKEN_SECURITYKEY { helpTag(399); }  /* 1352 */
  | TOKEN_OLDSECURITYKEY { helpTag(397); }  /* 1353 */
  | TOKEN_TRANSFORM TOKEN_IQV { helpTag(142); }  /* 1354 */
  | TOKEN_TERMLOG { helpTag(405); }  /* 1355 */
  | TOKEN_DEQUEUELOG { helpTag(739); }  /* 1356 */
  | TOKEN_EVENTS { helpTag(689); }  /* 1357 */
  | TOKEN_KEYID { helpTag(396); }  /* 1358 */
  | TOKEN_INIT { helpTag(400); }  /* 1359 */
  | TOKEN_MIGRATE { helpTag(738); }  /* 1361 */
  | TOKEN_BGI { helpTag(737); }  /* 1362 */
  | TOKEN_SYSINFO { helpTag(807); }  /* 1364 */
  | TOKEN_PRESERVED_CACHE { helpTag(874); }  /* 1365 */
  | TOKEN_EVENTLOG_INFO { helpTag(683); }  /* 1366 */
  | TOKEN_CTRL_CNT { helpTag(652); }  /* 1367 */
  | TOKEN_DIAG { helpTag(902); }  /* 1368 */
  | TOKEN_DURATION { helpTag(748); }  /* 1369 */
  | TOKEN_STATUS { helpTag(548); }  /* 1370 */
  | TOKEN_BBU_PROP { helpTag(631); }  /* 1371 */
  | TOKEN_BBU_GASGAUGEGEEPDATA { helpTag(632); }  /* 1372 */
  | TOKEN_LEARNJOB { helpTag(647); }  /* 1373 */
  | TOKEN_RETENTIONTEST { helpTag(648); }  /* 1374 */
  | TOKEN_BADBLOCKS { helpTag(816); }  /* 1375 */
  | TOKEN_WBSUPPORT { helpTag(263); }  /* 1376 */
  | TOKEN_FLASHERASE { helpTag(140); }  /* 1377 */
  | TOKEN_SHUTDOWN { helpTag(163); }  /* 1378 */
  | TOKEN_RESTART { helpTag(161); }  /* 1379 */
  | TOKEN_TRANSFORM { helpTag(142); }  /* 1380 */
  | TOKEN_FACTORY { helpTag(845); }  /* 1381 */
  | TOKEN_MODES { helpTag(897); }  /* 1383 */
  | TOKEN_CONFIG_PAGE { helpTag(844); }  /* 1385 */
  | TOKEN_HW_DEVICE { helpTag(143); }  /* 1386 */
  | TOKEN_PCI_SET_LINKSPEED { helpTag(144); }  /* 1387 */
  | TOKEN_VPD { helpTag(903); }  /* 1388 */
  | TOKEN_PERSISTENTPAGE { helpTag(904); }  /* 1389 */
  | TOKEN_HOSTACCESS { helpTag(899); }  /* 1391 */
  | TOKEN_NVRAM { helpTag(907); }  /* 1392 */
  | TOKEN_MEMSCRUBPATTERN { helpTag(814); }  /* 1393 */
  | TOKEN_MEMSCRUBPATTERNS { helpTag(815); }  /* 1394 */
  | TOKEN_SESMONITORING { helpTag(781); }  /* 1395 */
  | TOKEN_SMARTERROR { helpTag(782); }  /* 1396 */
  | TOKEN_LIMIT_SATA_3G { helpTag(482); }  /* 1397 */
  | TOKEN_HDDTHERMALPOLLINT { helpTag(774); }  /* 1398 */
  | TOKEN_SSDTHERMALPOLLINT { helpTag(775); }  /* 1399 */
  | TOKEN_PERSONALITY { helpTag(776); }  /* 1401 */
  | TOKEN_BEHAVIOR { helpTag(852); }  /* 1402 */
  | TOKEN_PROFILE { helpTag(922); }  /* 1403 */
  | StartStopDrvOpTag  /* 1404 */
  | drvStateTag  /* 1405 */
  | SetVdOptTag  /* 1406 */
  | TOKEN_MAINTENANCE { helpTag(740); }  /* 1407 */
  | TOKEN_FWBOOTREGION { helpTag(830); }  /* 1408 */
  | TOKEN_IMMEDIATE_IO { helpTag(779); }  /* 1409 */
  | TOKEN_JBODWRITECACHE { helpTag(783); }  /* 1410 */
  | TOKEN_DRIVEACTIVITY_LED { helpTag(780); }  /* 1411 */
  | TOKEN_SMART { helpTag(651); }  /* 1413 */
  | TOKEN_PDFAILEVENTS { helpTag(784); }  /* 1414 */
  | TOKEN_PDFAILEVENT_OPT { helpTag(787); }  /* 1415 */
  | TOKEN_VFMAP { helpTag(919); }  /* 1417 */
  | TOKEN_CONFIG { helpTag(570); }  /* 1418 */
  | TOKEN_TRANSPORT { helpTag(718); }  /* 1419 */
  | TOKEN_LARGEQDEPTH { helpTag(720); }  /* 1420 */
  | TOKEN_DEBUG { helpTag(724); }  /* 1421 */
  | TOKEN_OOB { helpTag(600); }  /* 1422 */
  | TOKEN_OBJ_EPD { helpTag(850); }  /* 1423 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_EPD { helpTag(849); }  /* 1424 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_OBJ_EPD { helpTag(849); }  /* 1425 */
  | TOKEN_SLASH TOKEN_TAG_EPD { helpTag(849); }  /* 1426 */
  | TOKEN_SLASH TOKEN_OBJ_EPD { helpTag(849); }  /* 1427 */
  | TOKEN_TAG_EPD { helpTag(849); }  /* 1429 */
  | TOKEN_CHALLENGEVAL { helpTag(829); }  /* 1430 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_TAG_JBOD { helpTag(865); }  /* 1432 */
  | TOKEN_SLASH TOKEN_TAG_CTRL TOKEN_SLASH TOKEN_JBOD { helpTag(865); }  /* 1433 */
  | TOKEN_SLASH TOKEN_TAG_JBOD { helpTag(865); }  /* 1434 */
  | TOKEN_SLASH TOKEN_JBOD { helpTag(865); }  /* 1435 */
  | TOKEN_TAG_JBOD { helpTag(865); }  /* 1437 */
  | TOKEN_STATDUMP { helpTag(870); }  /* 1438 */
  | TOKEN_SAVECOUNT { helpTag(871); }  /* 1439 */
  | TOKEN_DELAYOCR { helpTag(872); }  /* 1440 */
  | TOKEN_FIRMWARE { helpTag(584); }  /* 1441 */
  | TOKEN_MPB { helpTag(552); }  /* 1442 */
  | TOKEN_PMCU { helpTag(950); }  /* 1443 */
  | TOKEN_FCODE { helpTag(587); }  /* 1444 */
  | TOKEN_EFIBIOS { helpTag(588); }  /* 1445 */
  | TOKEN_NVSRAM { helpTag(832); }  /* 1446 */
  | TOKEN_PERCONFPAGE { helpTag(833); }  /* 1447 */
  | TOKEN_FWPRODID { helpTag(585); }  /* 1448 */
  | TOKEN_SSID { helpTag(586); }  /* 1449 */
  | TOKEN_COMPLETEFLASH { helpTag(599); }  /* 1450 */
  | TOKEN_CPLD { helpTag(932); }  /* 1451 */
  | TOKEN_BOOTSERVICES { helpTag(834); }  /* 1452 */
  | TOKEN_FWBACKUP { helpTag(549); }  /* 1453 */
  | TOKEN_NVDATA { helpTag(550); }  /* 1454 */
  | TOKEN_FLASH { helpTag(551); }  /* 1455 */
  | TOKEN_RTTDUMP { helpTag(939); }  /* 1456 */
  | TOKEN_ERRORCOUNTERS { helpTag(940); }  /* 1457 */
  | TOKEN_CLEAR { helpTag(240); }  /* 1458 */
  | TOKEN_CLEAR TOKEN_SCNVRAM { helpTag(240); helpTag(831); }  /* 1459 */
  | TOKEN_SHOW TOKEN_SCNVRAM { helpTag(131); helpTag(831); }  /* 1460 */
  | TOKEN_VERIFY { helpTag(166); }  /* 1461 */
  | TOKEN_HTB { helpTag(943); }  /* 1462 */
  | TOKEN_SBR { helpTag(532); }  /* 1463 */
  | TOKEN_CLOCKMODE { helpTag(953); }  /* 1465 */
  | TOKEN_JBODHOSTLEDMGMT { helpTag(954); }  /* 1466 */
  | TOKEN_DPM { helpTag(575); }  /* 1467 */
  | TOKEN_DPMSTAT { helpTag(116); }  /* 1468 */
  | TOKEN_FAILEDNVMEDEVICES { helpTag(956); }  /* 1469 */
  | TOKEN_REPAIR { helpTag(957); }  /* 1470 */
  | TOKEN_EXPORT { helpTag(960); }  /* 1471 */
  | TOKEN_SPDM { helpTag(958); }  /* 1472 */
  | TOKEN_MW_ALILOG { helpTag(925); }  /* 1473 */
  | TOKEN_DA_SMARTPOLLINTERVAL { helpTag(966); }  /* 1474 */
  | TOKEN_PREBOOTTRACE { helpTag(967); }  /* 1475 */
  | TOKEN_PARITYREAD_CACHEBYPASS { helpTag(968); }  /* 1476 */
  | TOKEN_TEMPERATURE { helpTag(971); }  /* 1477 */
  | TOKEN_USE_EKMS { helpTag(965); }  /* 1478 */
  | TOKEN_OVERRIDE_SLOWARRAYTHRESHOLDS { helpTag(977); }  /* 1479 */
  | TOKEN_REFCLOCK { helpTag(978); }  /* 1480 */
  | TOKEN_PERST { helpTag(1009); }  /* 1481 */
  | TOKEN_EVENT_COUNTERS { helpTag(979); }  /* 1482 */
  | TOKEN_OTC { helpTag(981); }  /* 1483 */
  | TOKEN_DB { helpTag(149); }  /* 1484 */
  | TOKEN_DB_REGISTER { helpTag(983); }  /* 1485 */
  | TOKEN_DB_UNREGISTER { helpTag(984); }  /* 1486 */
  | TOKEN_DB_RELEASE { helpTag(985); }  /* 1487 */
  | TOKEN_DB_READ { helpTag(986); }  /* 1488 */
  | TOKEN_DB_QUERY { helpTag(987); }  /* 1489 */
  ;

%%

static const char* symbolText(yysymbol_kind_t symbol) {
  switch (symbol) {
    case YYSYMBOL_YYEOF: return "$end";
    case YYSYMBOL_YYerror: return "error";
    case YYSYMBOL_YYUNDEF: return errorWordSeen ? "error" : "$undefined";
    default: return yysymbol_name(symbol);
  }
}

// "syntax error, unexpected X[, expecting A[ or B...]]", with at most four
// expected tokens; with more, only the first part.
static int yyreport_syntax_error(const yypcontext_t* context, tolmar::ScannerHandle scanner) {
  enum { kMaxExpected = 4 };
  yysymbol_kind_t expected[kMaxExpected];
  int count = yypcontext_expected_tokens(context, expected, kMaxExpected);
  if (count < 0) return count;
  std::string message = "syntax error, unexpected ";
  message += symbolText(yypcontext_token(context));
  for (int i = 0; i < count; ++i) {
    message += i == 0 ? ", expecting " : " or ";
    message += symbolText(expected[i]);
  }
  tolmar::reportParseError(scanner, message.c_str());
  return 0;
}

namespace tolmar {

int objectPathParse(ScannerHandle scanner) {
  errorWordSeen = false;
  return topparse(scanner);
}

}  // namespace tolmar
