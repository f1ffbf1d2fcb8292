/* The reliability of VAT payers as the tax administration's service told it: one row per tax
   number (its digits, without the country) with the day it was asked, so that a company costs
   one call a day. STAV: 'S' reliable, 'N' unreliable, 'X' no payer. UCTY: the bank accounts the
   payer published, one "account;date" a line. A company's DIČ finds its row by
   REPLACE(UPPER(REPLACE(DIC, ' ', '')), 'CZ', ''). */

CREATE TABLE ALL_DPH_SPOLEHLIVOST (
  DIC            VARCHAR(12) NOT NULL,
  DATUM_OVERENI  DATE NOT NULL,
  STAV           VARCHAR(1) NOT NULL,
  CISLO_FU       VARCHAR(6),
  UCTY           VARCHAR(4000),
  CONSTRAINT PK_ALL_DPH_SPOLEHLIVOST PRIMARY KEY (DIC),
  CONSTRAINT CHK_ALL_DPH_SPOLEHLIVOST_STAV CHECK (STAV IN ('S', 'N', 'X'))
);

/* Everyone reads the status; whoever checks the address book writes it. */
GRANT SELECT, INSERT, UPDATE ON ALL_DPH_SPOLEHLIVOST TO PUBLIC;

COMMIT;
