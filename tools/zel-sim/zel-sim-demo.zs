# A short tour of the line-test device's log for ZELview.
# Play it with:  zel-sim --script zel-sim-demo.zs --link /tmp/zel0 --loop
ZEL> Velmo_ZEL_1.08a <ZEL
ZEL> VERSION_ATMEGA = 2.15 <ZEL
ZEL> VERSION_HARD_ZEL = 1.03 <ZEL
ZEL> CONNECT ON <ZEL
ZEL> GSM_Signal_Level = -75 <ZEL
sleep 1500
ZEL> LINE 1 <ZEL
sleep 1000
ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL
sleep 1000
ZEL> MODE METER VOLTAGE <ZEL
ZEL> Timer_U_Met_Start <ZEL
sleep 1000
ZEL> U = 12.5 V <ZEL
sleep 1000
ZEL> U = 231.0 V ALARM <ZEL
sleep 1000
ZEL> Timer_U_Met_Stop <ZEL
sleep 1000
# a frame that arrives in two parts
raw ZEL> MODE METER INSULATION RESIS
sleep 300
TANCE <ZEL
ZEL> Timer_Isol_Met_Start <ZEL
sleep 1000
ZEL> Rx = 1520.5 kOm ATTENTION <ZEL
sleep 1000
ZEL> Rx = 35.2 kOm ALARM <ZEL
sleep 1000
ZEL> Timer_Isol_Met_Stop <ZEL
ZEL> GSM_Signal_Level = -40 <ZEL
sleep 1500
ZEL> LINE 3 <ZEL
ZEL> COMMUTATOR: SELECT *A+B_and_ground* <ZEL
ZEL> MODE METER C <ZEL
ZEL> Timer_C_Met_Start <ZEL
sleep 1000
ZEL> C = 1250 nF <ZEL
sleep 1000
ZEL> Timer_C_Met_Stop <ZEL
sleep 1000
ZEL> MODE GENERATOR ON <ZEL
ZEL> F1_GEN=1020 Hz TIME = 200 ms PAUSE= 200 ms <ZEL
ZEL> F2_GEN=2188 Hz TIME = 300 ms PAUSE= 100 ms <ZEL
sleep 1500
ZEL> DTMF: 5 <ZEL
ZEL> DT_HANGDTMF <ZEL
ZEL> GSM_Signal_Level = -113 <ZEL
sleep 1500
ZEL> Ue > 60 V <ZEL
sleep 1500
ZEL> MODE EXTERNAL DEVICE <ZEL
ZEL> COMMUTATOR: OFF <ZEL
ZEL> LINE OFF <ZEL
ZEL> CONNECT OFF <ZEL
ZEL> SIM NOT FIND OR NOT REGISTRY <ZEL
sleep 3000
